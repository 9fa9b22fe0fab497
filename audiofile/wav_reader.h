#pragma once

#include <memory>
#include <string>

#include "audiofile/audio_reader.h"
#include "audiofile/unique_file.h"

namespace tonvale::audio {

// Reads `file` with libsndfile: any WAV flavour it reads (PCM of any width,
// float, WAVE_FORMAT_EXTENSIBLE, ADPCM, u-law, A-law, GSM ...), and RF64 and
// Wave64. Our own chunk walk checks the file first, and libsndfile sees only
// the chunks it checked: a file whose structure does not hold is refused, a
// damaged INFO list is left out with its text. A file whose header promises
// more audio than it holds announces the promised length and delivers what
// is there, so that a conversion finds it cut short. `path` only names the
// file in messages.
[[nodiscard]] std::unique_ptr<AudioReader> openWavReader(UniqueFile file, const std::string& path);

}  // namespace tonvale::audio
