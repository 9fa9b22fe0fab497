#pragma once

#include "audiofile/output_format.h"

namespace tonvale::audio {

// MP3 through LAME: the encoder settings attached to the writer, ID3 tags
// with the cover picture, ReplayGain as TXXX frames and in the LAME header.
[[nodiscard]] OutputFormat mp3OutputFormat();

}  // namespace tonvale::audio
