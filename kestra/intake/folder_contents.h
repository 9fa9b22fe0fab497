#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tonvale {

// True when the path's extension, in any letter case, is one of the table of
// convertible types (filetypes/convertible_types.h).
[[nodiscard]] bool hasConvertibleExtension(const std::string& path);

// What a folder holds for the list.
struct FolderContents {
  // The convertible files inside the folder and its subfolders, in name
  // order: a folder's entries sorted by name as a file manager sorts them
  // (letter case aside), a subfolder's files where the subfolder falls.
  std::vector<std::string> files;
  // The other files found on the way, left out.
  std::size_t otherFiles = 0;
};

// Links to folders are not followed; what cannot be read is passed over.
[[nodiscard]] FolderContents convertibleFilesIn(const std::string& folder);

}  // namespace tonvale
