#pragma once

#include <cstdint>
#include <vector>

#include "audiofile/tags/byte_source.h"
#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// Puts the cover picture of a FLAC file into `tags` (chooseCover picks one
// of its PICTURE blocks and METADATA_BLOCK_PICTURE comments), or notes one
// left out for its size. The file may open with an ID3v2 tag. Whatever does
// not hold together is passed over: a damaged picture never stops the
// audio, and no length in the file makes this read more than the file.
//
// Returns where the PICTURE blocks' headers stand, so that the decoder can
// be shown them as padding: libFLAC parses every picture it is shown and
// refuses the whole file for one that does not hold together, and pictures
// are read here anyway.
std::vector<std::uint64_t> readFlacCoverArt(const ReadBytesAt& read, std::uint64_t fileSize,
                                            TagSet& tags);

// The same for an Ogg Vorbis or Opus file: the METADATA_BLOCK_PICTURE
// comments of its first stream's comment header.
void readOggCoverArt(const ReadBytesAt& read, std::uint64_t fileSize, TagSet& tags);

}  // namespace tonvale::audio
