#pragma once

#include <mpg123.h>

#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// The ID3 text libmpg123 found in the stream, after the scan: ID3v2 first,
// ID3v1 for the fields ID3v2 lacks. A genre given as an ID3v1 number becomes
// its name.
[[nodiscard]] TagSet readMpegTags(mpg123_handle* handle);

}  // namespace tonvale::audio
