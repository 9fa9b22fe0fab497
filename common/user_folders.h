#pragma once

#include <string>

namespace tonvale::user_folders {

// Where the user's own files go, as the desktop says (the XDG base and user
// directories on Linux). Each is an absolute path, or empty where nothing
// names one.

// The home folder: $HOME, else the user's entry in the user database.
[[nodiscard]] std::string home();
// Settings: $XDG_CONFIG_HOME when absolute, else ~/.config.
[[nodiscard]] std::string configuration();
// Files the programs may drop and make again: $XDG_CACHE_HOME when
// absolute, else ~/.cache.
[[nodiscard]] std::string cache();
// Music: $XDG_MUSIC_DIR, else the XDG_MUSIC_DIR line of the user-dirs file
// in the settings folder ("$HOME/Music" there names the home folder), else
// the home folder.
[[nodiscard]] std::string music();
// Sockets and locks of the running programs: $XDG_RUNTIME_DIR when
// absolute; empty when the session gives none.
[[nodiscard]] std::string runtime();

}  // namespace tonvale::user_folders
