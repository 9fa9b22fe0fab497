#pragma once

#include <string_view>

#include "audiofile/output_format.h"
#include "kestra/settings/settings.h"

namespace tonvale {

// The format a listed source becomes, a row of the table of output formats:
// MPEG audio is decoded to WAV, every other kind the converter reads
// (PCM and lossless sources) is encoded to MP3. The one place that decides
// it: the batch, the rows' promise and the album measuring all ask here.
[[nodiscard]] const audio::OutputFormat& outputFormatFor(std::string_view sourcePath,
                                                         const Settings& settings);

}  // namespace tonvale
