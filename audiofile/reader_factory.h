#pragma once

#include <memory>
#include <string>

#include "audiofile/audio_reader.h"

namespace tonvale::audio {

// Opens `path` with the reader its content calls for, never by its extension:
// RIFF/RF64/Wave64 headers go to libsndfile, an MPEG program stream has its
// audio taken out first, and everything else is tried as MPEG audio.
[[nodiscard]] std::unique_ptr<AudioReader> openAudioReader(const std::string& path);

}  // namespace tonvale::audio
