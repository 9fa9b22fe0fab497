#include "install/filemanager/entry_context.h"

#include <glob.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "common/run_time_error.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_file_store.h"

namespace tonvale::install::filemanager {
namespace {

// An XDG variable counts only when it holds an absolute path.
std::string absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string homeBased(const char* variable, std::string_view underHome) {
  std::string value = absoluteVariable(variable);
  if (!value.empty()) return value;
  const std::string home = absoluteVariable("HOME");
  if (home.empty()) {
    throw RunTimeError(error_number::pathNotFound,
                       std::string("Neither ") + variable +
                           " nor HOME names a folder, so the file-manager entries have no place. "
                           "Set HOME and run the setup again.");
  }
  return home + "/" + std::string(underHome);
}

// A colon-separated list of absolute folders, or its default when unset.
std::vector<std::string> folderList(const char* variable, const char* byDefault) {
  std::vector<std::string> dirs;
  const char* value = std::getenv(variable);
  const std::string list = value != nullptr && *value != '\0' ? value : byDefault;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    const std::string dir = list.substr(start, colon - start);
    if (!dir.empty() && dir[0] == '/') dirs.push_back(dir);
    start = colon + 1;
  }
  return dirs;
}

// Whether any file matches one of the patterns (the library folders differ
// between architectures).
bool anyFileMatches(std::initializer_list<const char*> patterns) {
  for (const char* pattern : patterns) {
    glob_t found{};
    const bool matched = ::glob(pattern, GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
    ::globfree(&found);
    if (matched) return true;
  }
  return false;
}

}  // namespace

EntryFolders entryFoldersFromEnvironment() {
  return EntryFolders{homeBased("XDG_DATA_HOME", ".local/share"),
                      homeBased("XDG_CONFIG_HOME", ".config"),
                      folderList("XDG_CONFIG_DIRS", "/etc/xdg"),
                      folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share")};
}

bool nautilusPythonInstalled() {
  // python3-nautilus puts its loader among Nautilus's extensions (API 4).
  return anyFileMatches({"/usr/lib/*/nautilus/extensions-4/libnautilus-python.so",
                         "/usr/lib/nautilus/extensions-4/libnautilus-python.so",
                         "/usr/lib64/nautilus/extensions-4/libnautilus-python.so"});
}

bool cajaActionsInstalled() {
  return anyFileMatches({"/usr/lib/*/caja/extensions-2.0/libcaja-actions-menu.so",
                         "/usr/lib/caja/extensions-2.0/libcaja-actions-menu.so",
                         "/usr/lib64/caja/extensions-2.0/libcaja-actions-menu.so"});
}

bool sharedFolderHolds(const EntryFolders& folders, const std::string& relativePath, bool ours) {
  for (const std::string& dir : folders.dataDirs) {
    // An unreadable file counts as none: the user's own entry then stands in.
    std::optional<std::string> text;
    try {
      text = readEntryFile(dir + "/" + relativePath);
    } catch (const RunTimeError&) {
      continue;
    }
    if (text && (!ours || text->find(entryMarker) != std::string::npos)) return true;
  }
  return false;
}

}  // namespace tonvale::install::filemanager
