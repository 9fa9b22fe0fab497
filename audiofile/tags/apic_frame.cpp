#include "audiofile/tags/apic_frame.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "audiofile/tags/tag_text.h"

namespace tonvale::audio {
namespace {

constexpr std::size_t tagHeaderBytes = 10;

void appendBigEndian32(std::vector<unsigned char>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<unsigned char>(value >> shift));
}

std::vector<unsigned char> apicFrame(const CoverPicture& picture) {
  std::vector<unsigned char> body;
  const std::optional<std::string> latin1 = utf8ToLatin1(picture.description);
  body.push_back(latin1 ? 0 : 1);  // the description's encoding
  body.insert(body.end(), picture.mimeType.begin(), picture.mimeType.end());
  body.push_back(0);
  body.push_back(picture.type);
  if (latin1) {
    body.insert(body.end(), latin1->begin(), latin1->end());
    body.push_back(0);
  } else {
    // Little-endian with its byte-order mark, ended by a 0 unit.
    for (const char16_t unit : utf8ToUtf16WithMark(picture.description)) {
      body.push_back(static_cast<unsigned char>(unit & 0xFF));
      body.push_back(static_cast<unsigned char>(unit >> 8));
    }
    body.push_back(0);
    body.push_back(0);
  }
  body.insert(body.end(), picture.data.begin(), picture.data.end());

  std::vector<unsigned char> frame{'A', 'P', 'I', 'C'};
  appendBigEndian32(frame, static_cast<std::uint32_t>(body.size()));  // ID3v2.3: plain
  frame.push_back(0);
  frame.push_back(0);
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

}  // namespace

std::vector<unsigned char> withApicFrame(std::vector<unsigned char> tag,
                                         const CoverPicture& picture) {
  if (tag.empty()) {
    tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
  } else if (tag.size() < tagHeaderBytes || std::memcmp(tag.data(), "ID3\x03", 4) != 0 ||
             tag[5] != 0) {
    // Not the plain ID3v2.3 tag LAME writes: left as it is.
    return tag;
  }
  // Frames may come in any order; right after the header nothing (LAME's
  // padding, for one) stands in the way.
  const std::vector<unsigned char> frame = apicFrame(picture);
  tag.insert(tag.begin() + tagHeaderBytes, frame.begin(), frame.end());
  const std::size_t body = tag.size() - tagHeaderBytes;
  for (int i = 0; i < 4; ++i) tag[6 + static_cast<std::size_t>(i)] = (body >> (7 * (3 - i))) & 0x7F;
  return tag;
}

}  // namespace tonvale::audio
