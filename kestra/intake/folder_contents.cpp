#include "kestra/intake/folder_contents.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/text_case.h"
#include "common/utf8_path.h"
#include "filetypes/convertible_types.h"
#include "kestra/platform/file_system.h"

namespace tonvale {
namespace {

namespace fs = std::filesystem;

// Letter case aside first, then exactly, so that the order is total.
bool nameOrder(const fs::path& a, const fs::path& b) {
  const std::string left = utf8FromPath(a.filename());
  const std::string right = utf8FromPath(b.filename());
  const std::string lowerLeft = asciiLowerCase(left);
  const std::string lowerRight = asciiLowerCase(right);
  return lowerLeft != lowerRight ? lowerLeft < lowerRight : left < right;
}

void collect(const fs::path& folder, FolderContents& contents) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return nameOrder(a.path(), b.path());
            });
  for (const fs::directory_entry& entry : entries) {
    std::error_code ignored;
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      collect(entry.path(), contents);
    } else if (entry.is_regular_file(ignored)) {
      if (std::string path = utf8FromPath(entry.path()); hasConvertibleExtension(path)) {
        contents.files.push_back(std::move(path));
      } else {
        ++contents.otherFiles;
      }
    }
  }
}

}  // namespace

bool hasConvertibleExtension(const std::string& path) {
  return convertibleTypeFor(file_system::extensionName(path)) != nullptr;
}

FolderContents convertibleFilesIn(const std::string& folder) {
  FolderContents contents;
  collect(pathFromUtf8(folder), contents);
  return contents;
}

}  // namespace tonvale
