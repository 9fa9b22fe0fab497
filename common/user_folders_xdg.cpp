/*
 * Finds the user's folders from the environment, the user database and the user-dirs file. home
 * underlies the rest: configuration and cache fall back on folders below it, music reads the
 * user-dirs file inside the configuration folder and then falls back on home itself, so an empty
 * home leaves those fallbacks empty too.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "common/user_folders.h"

namespace tonvale::user_folders {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty both give empty text, which every caller treats as absent.
  return value == nullptr ? std::string() : std::string(value);
}

// A relative path in an XDG variable is invalid by the XDG rules and is
// ignored.
std::string absoluteFolder(const char* variable) {
  std::string folder = environment(variable);
  return folder.starts_with('/') ? folder : std::string();
}

// An empty home gives empty text rather than a path such as "/.config" at the root.
std::string belowHome(const std::string& rest) {
  const std::string folder = home();
  return folder.empty() ? std::string() : folder + rest;
}

// XDG_MUSIC_DIR from the user-dirs file: a line XDG_MUSIC_DIR="$HOME/Music".
std::string musicFolderFromUserDirs() {
  const std::string settings = configuration();
  if (settings.empty()) return {};
  // A missing or unreadable file yields no lines and so an empty result.
  std::ifstream file(settings + "/user-dirs.dirs");
  const std::string key = "XDG_MUSIC_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    // The size test keeps the opening quote from counting as the closing one: a bare
    // XDG_MUSIC_DIR=" has 15 characters, fewer than 16, and is skipped; lines commented out with #
    // never match.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string folder = line.substr(key.size(), line.size() - key.size() - 1);
    // "$HOME/Music" becomes the home folder plus "/Music"; any other variable stays as written.
    if (folder.rfind("$HOME", 0) == 0) folder = home() + folder.substr(5);
    // The first matching line wins.
    return folder;
  }
  return {};
}

}  // namespace

std::string home() {
  // HOME set but empty counts as unset, and the user database is asked instead.
  if (std::string folder = environment("HOME"); !folder.empty()) return folder;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return {};
}

std::string configuration() {
  if (std::string folder = absoluteFolder("XDG_CONFIG_HOME"); !folder.empty()) return folder;
  return belowHome("/.config");
}

std::string cache() {
  if (std::string folder = absoluteFolder("XDG_CACHE_HOME"); !folder.empty()) return folder;
  return belowHome("/.cache");
}

std::string music() {
  if (std::string folder = environment("XDG_MUSIC_DIR"); !folder.empty()) return folder;
  if (std::string folder = musicFolderFromUserDirs(); !folder.empty()) return folder;
  return home();
}

std::string runtime() {
  return absoluteFolder("XDG_RUNTIME_DIR");
}

}  // namespace tonvale::user_folders
