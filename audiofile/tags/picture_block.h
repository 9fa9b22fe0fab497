#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "audiofile/tags/byte_source.h"
#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// A picture found in a file: whole when it may travel, else only its type,
// MIME type and size.
struct FoundPicture {
  CoverPicture picture;
  std::uint64_t dataBytes = 0;
  [[nodiscard]] bool tooLarge() const { return dataBytes > maxCoverBytes; }
};

// Reads a FLAC picture structure (a PICTURE metadata block's body, or the
// decoded METADATA_BLOCK_PICTURE comment) of at most `length` bytes. Nothing
// when it does not hold together: a length past the end, a picture type
// outside ID3's list, a MIME type that is not printable ASCII or is a link
// ("-->"), an empty picture, a description beyond a few KB. The data of a
// picture larger than maxCoverBytes is skipped, not read.
[[nodiscard]] std::optional<FoundPicture> readPictureBlock(ByteSource& source,
                                                           std::uint64_t length);

// The base64 text of `chars` characters at the source's position, decoded
// as it is read. A character outside the alphabet, or padding anywhere but
// at the end, fails the read.
class Base64Source final : public ByteSource {
 public:
  Base64Source(ByteSource& text, std::uint64_t chars) : text_(text), charsLeft_(chars) {}

  [[nodiscard]] bool read(unsigned char* into, std::size_t size) override;
  [[nodiscard]] bool skip(std::uint64_t size) override;
  // The most bytes the text can decode to.
  [[nodiscard]] std::uint64_t decodedBound() const { return charsLeft_ / 4 * 3 + held_; }
  // Characters of the text not yet taken from the source.
  [[nodiscard]] std::uint64_t charsLeft() const { return charsLeft_; }

 private:
  bool refill();

  ByteSource& text_;
  std::uint64_t charsLeft_;
  unsigned char decoded_[3] = {};
  std::size_t held_ = 0;  // decoded bytes not yet handed out, at the end of decoded_
  bool failed_ = false;
};

// Picks the picture an MP3 gets of those a file holds: the first front
// cover, else the first picture that is not a file icon, else the first.
// When that one is too large, the set gets none and notes its size.
void chooseCover(const std::vector<FoundPicture>& found, TagSet& tags);

}  // namespace tonvale::audio
