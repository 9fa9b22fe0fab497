#pragma once

#include "audiofile/output_format.h"

namespace tonvale::audio {

// 16-bit PCM WAV (RF64 past 4 GiB): the WAV panel's options apply, the tags
// travel as LIST/INFO text, cut where a field is too long for it.
[[nodiscard]] OutputFormat wavOutputFormat();

}  // namespace tonvale::audio
