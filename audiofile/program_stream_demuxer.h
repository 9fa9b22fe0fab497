#pragma once

#include <string>

#include "audiofile/mpeg_reader.h"

namespace tonvale::audio {

// True when `header` (the file's first bytes) opens an MPEG-1 or MPEG-2
// program stream (a ".mpg" file with video and audio).
[[nodiscard]] bool isProgramStream(const unsigned char* header, std::size_t size);

// Copies the payload of the first MPEG audio stream of the program stream
// `source` into an anonymous temporary file and returns it, rewound. libmpg123
// reading the multiplex itself stops after a fraction of a second and reports
// success, so the audio is taken out of its packets first. Fails when the
// stream carries no MPEG audio.
[[nodiscard]] UniqueFile extractProgramStreamAudio(std::FILE* source, const std::string& path);

}  // namespace tonvale::audio
