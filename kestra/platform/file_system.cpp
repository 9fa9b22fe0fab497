/*
 * Splits UTF-8 path texts into parent, name, base name and extension without touching the file
 * system; isSeparator and rootLength come from the platform's file, so one body serves POSIX and
 * Windows.
 */
#include "kestra/platform/file_system.h"

namespace tonvale::file_system {
namespace {

std::size_t lastSeparator(std::string_view path) {
  // Scanning from the end makes the last separator win; on Windows a "/" counts as well as a "\".
  for (std::size_t at = path.size(); at > 0; --at) {
    if (isSeparator(path[at - 1])) return at - 1;
  }
  return std::string_view::npos;
}

std::string_view lastComponent(std::string_view path) {
  const auto slash = lastSeparator(path);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string extensionName(std::string_view path) {
  const std::string_view name = lastComponent(path);
  // The dot is searched only within the last component, so "/a.b/c" gives no extension rather than
  // "b/c".
  const auto dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string parentFolder(std::string_view path) {
  const auto slash = lastSeparator(path);
  if (slash == std::string_view::npos) return {};
  // A separator inside the root keeps the root: "/x.wav" has slash 0 and root 1, so it gives "/"
  // rather than empty.
  if (const std::size_t root = rootLength(path); slash < root) {
    return std::string(path.substr(0, root));
  }
  return std::string(path.substr(0, slash));
}

std::string fileName(std::string_view path) {
  return std::string(lastComponent(path));
}

std::string baseName(std::string_view path) {
  const std::string_view name = lastComponent(path);
  const auto dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace tonvale::file_system
