#pragma once

#include <string>
#include <vector>

namespace tonvale::install::filemanager {

// The folders a user's file managers read (the XDG base directories).
struct EntryFolders {
  std::string dataHome;                 // ~/.local/share
  std::string configHome;               // ~/.config
  std::vector<std::string> configDirs;  // /etc/xdg
  std::vector<std::string> dataDirs;    // /usr/local/share, /usr/share: where a package's go
};

// The base directories from XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CONFIG_DIRS,
// XDG_DATA_DIRS and HOME, with the XDG base-directory defaults. Throws
// RunTimeError when neither HOME nor the XDG variables say where the user's
// files go.
[[nodiscard]] EntryFolders entryFoldersFromEnvironment();

// What the entries are made from.
struct EntryContext {
  EntryFolders folders;
  std::string kestraPath;       // absolute path of the converter the entries start
  bool nautilusPython = false;  // python3-nautilus is installed
  bool cajaActions = false;     // caja-actions is installed
};

// Whether Nautilus can load Python extensions (python3-nautilus).
[[nodiscard]] bool nautilusPythonInstalled();

// Whether Caja shows the actions of ~/.local/share/file-manager/actions
// (caja-actions).
[[nodiscard]] bool cajaActionsInstalled();

// Whether a shared data folder already holds the entry at `relativePath`
// (below share/), as a package installs it. With `ours`, only a file that
// carries our marker counts.
[[nodiscard]] bool sharedFolderHolds(const EntryFolders& folders, const std::string& relativePath,
                                     bool ours = true);

}  // namespace tonvale::install::filemanager
