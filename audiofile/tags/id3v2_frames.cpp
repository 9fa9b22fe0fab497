#include "audiofile/tags/id3v2_frames.h"

#include <cstdint>
#include <cstring>

namespace tonvale::audio {
namespace {

constexpr std::size_t tagHeaderBytes = 10;

void appendBigEndian32(std::vector<unsigned char>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<unsigned char>(value >> shift));
}

}  // namespace

std::vector<unsigned char> id3v2Frame(std::string_view id, const std::vector<unsigned char>& body) {
  std::vector<unsigned char> frame(id.begin(), id.end());
  appendBigEndian32(frame, static_cast<std::uint32_t>(body.size()));  // ID3v2.3: plain
  frame.push_back(0);
  frame.push_back(0);
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

std::vector<unsigned char> withId3v2Frame(std::vector<unsigned char> tag,
                                          const std::vector<unsigned char>& frame) {
  if (tag.empty()) {
    tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
  } else if (tag.size() < tagHeaderBytes || std::memcmp(tag.data(), "ID3\x03", 4) != 0 ||
             tag[5] != 0) {
    // Not the plain ID3v2.3 tag LAME writes: left as it is.
    return tag;
  }
  // Frames may come in any order; right after the header nothing (LAME's
  // padding, for one) stands in the way.
  tag.insert(tag.begin() + tagHeaderBytes, frame.begin(), frame.end());
  const std::size_t body = tag.size() - tagHeaderBytes;
  for (int i = 0; i < 4; ++i) tag[6 + static_cast<std::size_t>(i)] = (body >> (7 * (3 - i))) & 0x7F;
  return tag;
}

}  // namespace tonvale::audio
