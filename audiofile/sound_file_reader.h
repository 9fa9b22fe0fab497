#pragma once

#include <memory>
#include <string>

#include "audiofile/audio_reader.h"

namespace tonvale::audio {

// Opens `path` with libsndfile: any WAV flavour it reads (PCM of any width,
// float, WAVE_FORMAT_EXTENSIBLE, ADPCM, u-law, A-law, GSM ...), and RF64 and
// Wave64. A file whose header claims more data than it holds is read up to
// its real end; libsndfile trims the length to what the file contains.
[[nodiscard]] std::unique_ptr<AudioReader> openWavReader(const std::string& path);

}  // namespace tonvale::audio
