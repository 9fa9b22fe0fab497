#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "audiofile/audio_reader.h"

namespace tonvale::audio {

// Opens `path` with libsndfile: any WAV flavour it reads (PCM of any width,
// float, WAVE_FORMAT_EXTENSIBLE, ADPCM, u-law, A-law, GSM ...), RF64 and
// Wave64, and FLAC, AIFF/AIFC, CAF, Ogg Vorbis and Opus. A file whose header
// claims more data than it holds is read up to its real end; libsndfile
// trims the length to what the file contains. `kindName` ("WAV", "FLAC", ...)
// names what the file was taken for in the message of a file that fails to
// open; `sndfileType`, when not 0, is the SF_FORMAT_TYPEMASK part libsndfile
// must find, so that the content already seen is also what gets decoded.
[[nodiscard]] std::unique_ptr<AudioReader> openSoundFileReader(const std::string& path,
                                                               std::string_view kindName,
                                                               int sndfileType = 0);

}  // namespace tonvale::audio
