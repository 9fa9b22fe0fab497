#pragma once

#include <memory>
#include <string>

#include "audiofile/audio_reader.h"
#include "audiofile/unique_file.h"

namespace tonvale::audio {

// Decodes MPEG audio, layers I to III of MPEG-1, -2 and -2.5, with libmpg123
// from `file` (positioned at its start), whatever tags surround the frames.
// The length is exact: the whole stream is scanned, and the encoder delay and
// padding of a LAME/Xing header are dropped. `path` only names the file in
// messages.
[[nodiscard]] std::unique_ptr<AudioReader> openMpegReader(UniqueFile file, const std::string& path);

}  // namespace tonvale::audio
