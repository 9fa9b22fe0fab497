#pragma once

#include <string>
#include <vector>

namespace tonvale {

// True when the path's extension, in any letter case, is one of the table of
// convertible types (filetypes/convertible_types.h).
[[nodiscard]] bool hasConvertibleExtension(const std::string& path);

// The files with such an extension inside a folder and its subfolders, in
// name order: a folder's entries sorted by name as a file manager sorts them
// (letter case aside), a subfolder's files where the subfolder falls. Links
// to folders are not followed; what cannot be read is passed over.
[[nodiscard]] std::vector<std::string> convertibleFilesIn(const std::string& folder);

// A path as the list keeps a path from outside the program: absolute (against
// the current folder) and without "." and ".." parts or doubled separators.
[[nodiscard]] std::string absoluteListPath(const std::string& path);

}  // namespace tonvale
