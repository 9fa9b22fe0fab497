#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tonvale::testing {

// A real PNG picture of 8 × 8 pixels whose colours follow `seed`, padded to
// at least `atLeastBytes` with a private ancillary chunk (which viewers
// pass over), so that pictures of any size decode.
[[nodiscard]] std::string pngPicture(std::size_t atLeastBytes, unsigned seed = 1);

// The FLAC picture structure, as a PICTURE block's body holds it and a
// METADATA_BLOCK_PICTURE comment holds it in base64.
[[nodiscard]] std::string flacPictureStructure(std::uint32_t type, std::string_view mimeType,
                                               std::string_view description, std::string_view data);

[[nodiscard]] std::string base64(std::string_view bytes);

// Puts a metadata block of `type` with `body` right after the STREAMINFO
// block of the FLAC file at `path` (as a tagger would insert it).
void insertFlacMetadataBlock(const std::string& path, int type, const std::string& body);

// Two seconds of music-like sound at 48 kHz stereo with a picture, made by
// the format's own tools: `metaflac --import-picture-from` on a FLAC file,
// `opusenc --picture`, and for Ogg Vorbis `vorbiscomment` adding
// `comment` ("KEY=value") to the file libsndfile wrote. `picture` is
// written beside `path` for the tools to read, and removed again.
inline constexpr std::int64_t pictureFixtureFrames = 2 * 48000;
void writeFlacWithPicture(const std::string& path, const std::string& picture, int type,
                          const std::string& description);
void writeOpusWithPicture(const std::string& path, const std::string& picture);
void writeVorbisWithComment(const std::string& path, const std::string& comment);

}  // namespace tonvale::testing
