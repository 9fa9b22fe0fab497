#pragma once

#include <string>
#include <string_view>

namespace tonvale::registry {

// Replaces the file with the text so that a reader, a crash or a full disk
// never meets a half-written file: the text goes to a temporary file in the
// same folder, is synced, renamed over the file, and the folder is synced.
// Keeps the old file's permissions. Throws HiveFileError.
void replaceFileAtomically(const std::string& path, std::string_view text);

}  // namespace tonvale::registry
