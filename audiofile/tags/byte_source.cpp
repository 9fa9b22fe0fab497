/*
 * Implements ByteSource's 32-bit readers on top of read(), and FileStretch, which reads through a
 * callback while counting down the bytes left and latching the first failure.
 */
#include "audiofile/tags/byte_source.h"

namespace tonvale::audio {

bool ByteSource::readBigEndian32(std::uint32_t& value) {
  unsigned char bytes[4];
  if (!read(bytes, 4)) return false;
  // Bytes 12 34 56 78 give 0x12345678 here and 0x78563412 in the little-endian reader.
  value = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
          std::uint32_t{bytes[2]} << 8 | bytes[3];
  return true;
}

bool ByteSource::readLittleEndian32(std::uint32_t& value) {
  unsigned char bytes[4];
  if (!read(bytes, 4)) return false;
  value = std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 |
          std::uint32_t{bytes[1]} << 8 | bytes[0];
  return true;
}

bool FileStretch::read(unsigned char* into, std::size_t size) {
  // A short read from the callback also latches failure; a failed call leaves the position and
  // remaining count untouched.
  if (failed_ || size > left_ || read_(at_, into, size) != size) {
    failed_ = true;
    return false;
  }
  at_ += size;
  left_ -= size;
  return true;
}

bool FileStretch::skip(std::uint64_t size) {
  // Skipping reads nothing; it only advances the offset within the stretch's bounds.
  if (failed_ || size > left_) {
    failed_ = true;
    return false;
  }
  at_ += size;
  left_ -= size;
  return true;
}

}  // namespace tonvale::audio
