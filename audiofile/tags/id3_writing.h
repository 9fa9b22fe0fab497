#pragma once

#include <lame/lame.h>

#include <vector>

#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// Hands `tags` to LAME's tag writer: an ID3v2.3 tag with every field (UTF-16
// for text outside ISO 8859-1) and an ID3v1 tag with the fields ISO 8859-1
// can hold, cut to its field sizes. Nothing is set up for an empty set.
void setId3Tags(lame_global_flags* lame, const TagSet& tags);

// The tags' bytes as LAME makes them; empty when there are none. The ID3v2
// tag opens the file, the ID3v1 tag closes it.
[[nodiscard]] std::vector<unsigned char> id3v2TagBytes(lame_global_flags* lame);
[[nodiscard]] std::vector<unsigned char> id3v1TagBytes(lame_global_flags* lame);

}  // namespace tonvale::audio
