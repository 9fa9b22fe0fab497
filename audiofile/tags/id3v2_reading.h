#pragma once

#include <span>

#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// The text of an ID3v2.2, 2.3 or 2.4 tag, `tag` holding the whole tag from
// its "ID3" header on: title, artist, album, year (TYER, else TDRC), track,
// genre as written ("(17)" stays "(17)") and the comment (the one without a
// description, else the last). One pass over the frames, however many the
// tag holds; a frame that does not parse is skipped, and where the frames
// stop making sense the reading stops with what it has. A repeated frame's
// last copy counts.
[[nodiscard]] TagSet readId3v2Tag(std::span<const unsigned char> tag);

}  // namespace tonvale::audio
