/*
 * POSIX side of the path helpers: "/" is the only separator and root, and both file checks call
 * stat, which follows links.
 */
#include <sys/stat.h>

#include "kestra/platform/file_system.h"

namespace tonvale::file_system {

const char separator = '/';

bool isSeparator(char c) {
  return c == '/';
}

std::size_t rootLength(std::string_view path) {
  return path.starts_with('/') ? 1 : 0;
}

bool fileExists(const std::string& path) {
  struct stat info {};
  // A folder or device at the path gives false; only S_ISREG counts.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uintmax_t>(info.st_dev),
                      static_cast<std::uintmax_t>(info.st_ino)};
}

}  // namespace tonvale::file_system
