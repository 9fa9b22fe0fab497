#include "kestra/platform/file_system.h"

#include <sys/stat.h>

namespace tonvale::file_system {
namespace {

std::string_view lastComponent(std::string_view path) {
  const auto slash = path.find_last_of(separator);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string extensionName(std::string_view path) {
  const std::string_view name = lastComponent(path);
  const auto dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string parentFolder(std::string_view path) {
  const auto slash = path.find_last_of(separator);
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return std::string(1, separator);
  return std::string(path.substr(0, slash));
}

std::string baseName(std::string_view path) {
  const std::string_view name = lastComponent(path);
  const auto dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uintmax_t>(info.st_dev),
                      static_cast<std::uintmax_t>(info.st_ino)};
}

}  // namespace tonvale::file_system
