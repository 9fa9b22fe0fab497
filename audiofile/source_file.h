#pragma once

#include <string>

#include "audiofile/unique_file.h"

namespace tonvale::audio {

// Opens `path` for reading, or throws the library's error: a missing file or
// folder, a folder, an empty file, and anything that is not a regular file.
// A named pipe or a device under an audio file's name is refused without
// waiting on it: the pipe would block the opening until a writer came, a
// device like /dev/zero would give bytes for ever.
[[nodiscard]] UniqueFile openSourceFile(const std::string& path);

}  // namespace tonvale::audio
