#include "audiofile/lame/id3v2_tag.h"

#include <cstring>

namespace tonvale::audio::lame {

std::optional<std::size_t> id3v2TagSize(const std::uint8_t* bytes, std::size_t available) {
  if (available < 10 || std::memcmp(bytes, "ID3", 3) != 0) return std::nullopt;
  // The body's size is a 28-bit number in four 7-bit bytes; flag 0x10 adds
  // a 10-byte footer.
  std::size_t size = 10;
  for (int i = 6; i < 10; ++i) size += static_cast<std::size_t>(bytes[i] & 0x7F) << (7 * (9 - i));
  if ((bytes[5] & 0x10) != 0) size += 10;
  return size;
}

}  // namespace tonvale::audio::lame
