#pragma once

#include <mpg123.h>

#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// The ID3 text of the stream, from the tags libmpg123 kept unparsed
// (MPG123_STORE_RAW_ID3): the ID3v2 tag it met last, read our own way in
// one pass, and ID3v1 for the fields ID3v2 lacks. A genre given as an ID3v1
// number becomes its name; one that does not parse stays as written.
[[nodiscard]] TagSet readMpegTags(mpg123_handle* handle);

}  // namespace tonvale::audio
