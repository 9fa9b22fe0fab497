#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tonvale::audio {

// Reads `size` bytes at `offset` of a file into `into`; returns how many
// it read (fewer at the file's end or on an error).
using ReadBytesAt =
    std::function<std::size_t(std::uint64_t offset, unsigned char* into, std::size_t size)>;

// Bytes read front to back out of a bounded stretch of a file (a metadata
// block, an Ogg packet, a base64 text). A read or skip past the stretch's
// end fails, and so does every later one: a parser stops at the first
// failure without checking each step.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  [[nodiscard]] virtual bool read(unsigned char* into, std::size_t size) = 0;
  [[nodiscard]] virtual bool skip(std::uint64_t size) = 0;

  // A 32-bit number stored big-endian (FLAC) or little-endian (Vorbis).
  [[nodiscard]] bool readBigEndian32(std::uint32_t& value);
  [[nodiscard]] bool readLittleEndian32(std::uint32_t& value);
};

// `length` bytes from `offset` of a file.
class FileStretch final : public ByteSource {
 public:
  FileStretch(const ReadBytesAt& read, std::uint64_t offset, std::uint64_t length)
      : read_(read), at_(offset), left_(length) {}

  [[nodiscard]] bool read(unsigned char* into, std::size_t size) override;
  [[nodiscard]] bool skip(std::uint64_t size) override;
  [[nodiscard]] std::uint64_t left() const { return left_; }

 private:
  const ReadBytesAt& read_;
  std::uint64_t at_;
  std::uint64_t left_;
  bool failed_ = false;
};

}  // namespace tonvale::audio
