#pragma once

#include <optional>
#include <string>

#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {

// Reading, writing and removing the files of the entries. Failures throw
// RunTimeError with the file's path in the description.

// The file's bytes, or nothing when there is no such file.
[[nodiscard]] std::optional<std::string> readEntryFile(const std::string& path);

// Replaces the file atomically (its folders are made first); a new file gets
// mode 0644, an existing one keeps its mode.
void replaceEntryFile(const std::string& path, const std::string& text);

void deleteFile(const std::string& path);

enum class WriteOutcome { written, unchanged, someoneElses };

// Writes the entry unless the file there is someone else's (it lacks our
// marker); sets the executable bits the entry asks for.
WriteOutcome writeEntryFile(const EntryFile& entry);

// Removes the file when it is one of ours; false when there was none of ours.
bool removeEntryFile(const std::string& path);

}  // namespace tonvale::install::filemanager
