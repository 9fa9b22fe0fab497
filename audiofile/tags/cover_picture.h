#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvale::audio {

// A picture that travels with a file's tags, as a FLAC PICTURE block or a
// Vorbis comment's METADATA_BLOCK_PICTURE holds it and as an ID3 APIC frame
// carries it on.
struct CoverPicture {
  // What it shows, numbered as FLAC and ID3 both number it: 3 is the front
  // cover, 4 the back cover, 0 anything else.
  std::uint8_t type = 3;
  std::string mimeType;     // "image/jpeg", printable ASCII
  std::string description;  // UTF-8, often empty
  std::vector<unsigned char> data;

  bool operator==(const CoverPicture&) const = default;
};

// The largest picture carried into an MP3's tags. Scans of a whole booklet
// run to many megabytes; in every copy of a song they would outweigh the
// audio, and players show a cover at a few hundred pixels anyway.
inline constexpr std::size_t maxCoverBytes = std::size_t{1} << 20;

}  // namespace tonvale::audio
