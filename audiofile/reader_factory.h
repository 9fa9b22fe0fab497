#pragma once

#include <memory>
#include <string>

#include "audiofile/audio_reader.h"

namespace tonvale::audio {

// Opens `path` with the reader its content calls for: RIFF/RF64/Wave64,
// FLAC, AIFF, CAF and Ogg headers go to libsndfile, an MPEG program stream
// has its audio taken out first, and everything else is tried as MPEG audio.
// The extension only decides whether the content may be read at all: a
// FLAC, AIFF, CAF, Ogg, Wave64 or RF64 extension must hold that content,
// and FLAC, AIFF, CAF or Ogg content must have such an extension.
[[nodiscard]] std::unique_ptr<AudioReader> openAudioReader(const std::string& path);

}  // namespace tonvale::audio
