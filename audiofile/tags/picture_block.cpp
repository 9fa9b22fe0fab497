/*
 * Reads FLAC picture structures from any ByteSource, decodes base64 text for the picture stored as
 * a comment, and picks a cover from the pictures found. Base64Source sits between a text source
 * and readPictureBlock, so the same field reads work on raw or encoded bytes. chooseCover then
 * ranks the results.
 */
#include "audiofile/tags/picture_block.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>

#include "audiofile/tags/tag_text.h"

namespace tonvale::audio {
namespace {

// ID3v2's picture types run from 0 (other) to 20 (publisher logo); FLAC
// took the same list.
constexpr std::uint32_t lastPictureType = 20;
// MIME types are short; a long one is not a MIME type.
constexpr std::uint32_t maxMimeBytes = 64;
// A description is a caption. Kept small, a hostile length costs nothing.
constexpr std::uint32_t maxDescriptionBytes = 4096;

bool isPrintableAscii(const std::string& text) {
  // Only space through tilde pass; a control byte, or any byte of 0x80 or above, fails.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// What the picture's first bytes say it is, for a block that names no type.
std::string sniffedMimeType(const std::vector<unsigned char>& data) {
  const auto startsWith = [&data](std::initializer_list<unsigned char> magic) {
    return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
  };
  if (startsWith({0xFF, 0xD8, 0xFF})) return "image/jpeg";
  if (startsWith({0x89, 'P', 'N', 'G'})) return "image/png";
  if (startsWith({'G', 'I', 'F', '8'})) return "image/gif";
  return {};
}

int base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// File icons (types 1 and 2) are the last choice.
int preference(const FoundPicture& found) {
  // Type 3 is the front cover; the lowest value wins.
  if (found.picture.type == 3) return 0;
  if (found.picture.type == 1 || found.picture.type == 2) return 2;
  return 1;
}

}  // namespace

std::optional<FoundPicture> readPictureBlock(ByteSource& source, std::uint64_t length) {
  FoundPicture found;
  std::uint32_t type = 0;
  std::uint32_t mimeBytes = 0;
  if (!source.readBigEndian32(type) || type > lastPictureType) return std::nullopt;
  if (!source.readBigEndian32(mimeBytes) || mimeBytes > maxMimeBytes) return std::nullopt;
  found.picture.type = static_cast<std::uint8_t>(type);
  found.picture.mimeType.resize(mimeBytes);
  if (!source.read(reinterpret_cast<unsigned char*>(found.picture.mimeType.data()), mimeBytes) ||
      !isPrintableAscii(found.picture.mimeType) || found.picture.mimeType == "-->")
    return std::nullopt;

  std::uint32_t descriptionBytes = 0;
  if (!source.readBigEndian32(descriptionBytes) || descriptionBytes > maxDescriptionBytes)
    return std::nullopt;
  std::string description(descriptionBytes, '\0');
  if (!source.read(reinterpret_cast<unsigned char*>(description.data()), descriptionBytes))
    return std::nullopt;
  // The description is cut at its first 0 byte.
  found.picture.description = asUtf8(description.substr(0, description.find('\0')));

  // Width, height, colour depth and palette size: ID3 has no place for them.
  std::uint32_t dataBytes = 0;
  if (!source.skip(16) || !source.readBigEndian32(dataBytes) || dataBytes == 0) return std::nullopt;
  // Eight four-byte fields come with the picture: the type, the MIME and description lengths, the
  // four skipped values and the data length. A 9-byte "image/png" with no description gives 41, so
  // 1000 bytes of data need a length of 1041 or more.
  const std::uint64_t header = 32 + std::uint64_t{mimeBytes} + descriptionBytes;
  if (header + dataBytes > length) return std::nullopt;
  found.dataBytes = dataBytes;
  // A picture that is too large has its data skipped, not read, and its MIME type is not sniffed,
  // so it can come back with none. The bytes are still skipped so that the source stays in step.
  if (found.tooLarge()) return source.skip(dataBytes) ? std::optional(found) : std::nullopt;

  found.picture.data.resize(dataBytes);
  if (!source.read(found.picture.data.data(), dataBytes)) return std::nullopt;
  if (found.picture.mimeType.empty()) found.picture.mimeType = sniffedMimeType(found.picture.data);
  if (found.picture.mimeType.empty()) return std::nullopt;
  return found;
}

bool Base64Source::refill() {
  if (charsLeft_ < 4) return false;
  unsigned char chars[4];
  if (!text_.read(chars, 4)) return false;
  charsLeft_ -= 4;
  std::array<int, 4> values{};
  std::size_t padding = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Padding counts only in the third and fourth places; an '=' earlier than that goes to
    // base64Value and fails.
    if (chars[i] == '=' && i >= 2) {
      ++padding;
      values[i] = 0;
      continue;
    }
    if (padding > 0) return false;  // a character after padding
    values[i] = base64Value(chars[i]);
    if (values[i] < 0) return false;
  }
  if (padding > 0 && charsLeft_ > 0) return false;  // padding before the end
  const std::uint32_t bits =
      static_cast<std::uint32_t>(values[0]) << 18 | static_cast<std::uint32_t>(values[1]) << 12 |
      static_cast<std::uint32_t>(values[2]) << 6 | static_cast<std::uint32_t>(values[3]);
  // "QQ==" gives the values 16, 16, 0, 0, bits of 0x410000 and held_ of 1, so only the first byte,
  // 0x41, is kept, at decoded_[2].
  held_ = 3 - padding;
  const unsigned char all[3] = {static_cast<unsigned char>(bits >> 16),
                                static_cast<unsigned char>(bits >> 8),
                                static_cast<unsigned char>(bits)};
  std::memcpy(decoded_ + (3 - held_), all, held_);
  return true;
}

bool Base64Source::read(unsigned char* into, std::size_t size) {
  while (size > 0) {
    // Failure sticks: once refill has failed, every later read fails.
    if (failed_) return false;
    if (held_ == 0 && !refill()) {
      failed_ = true;
      return false;
    }
    const std::size_t take = std::min(size, held_);
    if (into != nullptr) {
      std::memcpy(into, decoded_ + (3 - held_), take);
      into += take;
    }
    held_ -= take;
    size -= take;
  }
  return !failed_;
}

bool Base64Source::skip(std::uint64_t size) {
  // Decoded and dropped: the text must hold together all the same.
  while (size > 0) {
    // Steps of 64 KiB keep each count within size_t.
    const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 16));
    if (!read(nullptr, step)) return false;
    size -= step;
  }
  return !failed_;
}

void chooseCover(const std::vector<FoundPicture>& found, TagSet& tags) {
  if (found.empty()) return;
  // min_element keeps the first of equal minima, so a tie goes to the earliest picture.
  const auto best = std::min_element(
      found.begin(), found.end(),
      [](const FoundPicture& a, const FoundPicture& b) { return preference(a) < preference(b); });
  if (best->tooLarge()) {
    tags.setLeftOutCoverBytes(best->dataBytes);
  } else {
    tags.setCover(best->picture);
  }
}

}  // namespace tonvale::audio
