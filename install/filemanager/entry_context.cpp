#include "install/filemanager/entry_context.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "common/run_time_error.h"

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

std::vector<std::string> configDirsFromEnvironment() {
  std::vector<std::string> dirs;
  const char* value = std::getenv("XDG_CONFIG_DIRS");
  const std::string list = value != nullptr && *value != '\0' ? value : "/etc/xdg";
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    const std::string dir = list.substr(start, colon - start);
    if (!dir.empty() && dir[0] == '/') dirs.push_back(dir);
    start = colon + 1;
  }
  return dirs;
}

}  // namespace

EntryFolders entryFoldersFromEnvironment() {
  return EntryFolders{homeBased("XDG_DATA_HOME", ".local/share"),
                      homeBased("XDG_CONFIG_HOME", ".config"), configDirsFromEnvironment()};
}

bool nautilusPythonInstalled() {
  // python3-nautilus puts its loader among Nautilus's extensions (API 4).
  static constexpr std::string_view candidates[] = {
      "/usr/lib/x86_64-linux-gnu/nautilus/extensions-4/libnautilus-python.so",
      "/usr/lib/aarch64-linux-gnu/nautilus/extensions-4/libnautilus-python.so",
      "/usr/lib/nautilus/extensions-4/libnautilus-python.so",
      "/usr/lib64/nautilus/extensions-4/libnautilus-python.so",
  };
  std::error_code ignored;
  for (const std::string_view candidate : candidates) {
    if (std::filesystem::exists(candidate, ignored)) return true;
  }
  return false;
}

}  // namespace tonvale::install::filemanager
