#pragma once

#include <string>
#include <vector>

namespace tonvale::install::filemanager {

// The folders a user's file managers read (the XDG base directories).
struct EntryFolders {
  std::string dataHome;                 // ~/.local/share
  std::string configHome;               // ~/.config
  std::vector<std::string> configDirs;  // /etc/xdg
};

// The base directories from XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CONFIG_DIRS
// and HOME, with the XDG base-directory defaults. Throws RunTimeError when
// neither HOME nor the XDG variables say where the user's files go.
[[nodiscard]] EntryFolders entryFoldersFromEnvironment();

// What the entries are made from.
struct EntryContext {
  EntryFolders folders;
  std::string kestraPath;       // absolute path of the converter the entries start
  bool nautilusPython = false;  // python3-nautilus is installed
};

// Whether Nautilus can load Python extensions (python3-nautilus).
[[nodiscard]] bool nautilusPythonInstalled();

}  // namespace tonvale::install::filemanager
