#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

namespace tonvale::testing {

// A user's home in a temporary folder: HOME points there, the XDG data and
// config homes take their defaults under it, and XDG_CONFIG_DIRS and
// XDG_DATA_DIRS name system folders of its own (so that a package installed
// on the machine plays no part). The environment is restored afterwards.
class UserHome {
 public:
  TemporaryFolder folder;
  std::string home = folder.file("home");
  std::string systemConfig = folder.file("etc-xdg");
  std::string systemData = folder.file("usr-share");

  UserHome() {
    for (const char* name :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"}) {
      const char* value = std::getenv(name);
      saved_[name] = value == nullptr ? std::nullopt : std::optional<std::string>(value);
    }
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_CONFIG_DIRS", systemConfig.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", systemData.c_str(), 1);
  }
  ~UserHome() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  UserHome(const UserHome&) = delete;
  UserHome& operator=(const UserHome&) = delete;

  [[nodiscard]] std::string path(const std::string& underHome) const {
    return home + "/" + underHome;
  }

  // Every regular file under the home (relative path to bytes), leaving out
  // the databases that update-mime-database and update-desktop-database
  // rebuild from the files.
  [[nodiscard]] std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = std::filesystem::relative(entry.path(), home).string();
      const bool rebuilt = (relative.starts_with(".local/share/mime/") &&
                            !relative.starts_with(".local/share/mime/packages/")) ||
                           relative == ".local/share/applications/mimeinfo.cache";
      if (!rebuilt) found[relative] = read(entry.path().string());
    }
    return found;
  }

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  [[nodiscard]] static bool executable(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & 0111) == 0111;
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// The groups and keys of a desktop-entry style file; comments are skipped.
using KeyFile = std::map<std::string, std::map<std::string, std::string>>;

inline KeyFile parseKeyFile(const std::string& text) {
  KeyFile groups;
  std::string group;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      group = line.substr(1, line.size() - 2);
      groups[group];
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos)
      groups[group][line.substr(0, equals)] = line.substr(equals + 1);
  }
  return groups;
}

}  // namespace tonvale::testing
