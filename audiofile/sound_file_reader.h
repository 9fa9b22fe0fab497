#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "audiofile/audio_reader.h"
#include "audiofile/unique_file.h"

namespace tonvale::audio {

// Reads `file` with libsndfile: any WAV flavour it reads (PCM of any width,
// float, WAVE_FORMAT_EXTENSIBLE, ADPCM, u-law, A-law, GSM ...), RF64 and
// Wave64, and FLAC, AIFF/AIFC, CAF, Ogg Vorbis and Opus.
//
// `sndfileType` 0 stands for the WAV family (RIFF, RIFX, RF64/BW64, Wave64),
// whose several libsndfile types all go through our own chunk walk first:
// libsndfile sees only the chunks it checked, a file whose structure does not
// hold is refused, a damaged INFO list is left out with its text, and a file
// whose header promises more audio than it holds announces the promised
// length and delivers what is there, so that a conversion finds it cut short.
// Any other value is the SF_FORMAT_TYPEMASK part libsndfile must find, so
// that the content already seen is also what gets decoded; those files are
// given to libsndfile whole.
//
// `path` and `kindName` ("WAV", "FLAC", ...) only name the file and what it
// was taken for in messages.
[[nodiscard]] std::unique_ptr<AudioReader> openSoundFileReader(UniqueFile file,
                                                               const std::string& path,
                                                               std::string_view kindName,
                                                               int sndfileType);

}  // namespace tonvale::audio
