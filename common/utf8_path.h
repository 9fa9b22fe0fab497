#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Paths are UTF-8 texts inside the program. std::filesystem::path takes a
// plain char text in the system's narrow encoding, which on Windows is the
// ANSI code page and loses every letter outside it; through char8_t the
// text is taken as UTF-8 on every platform (on POSIX systems byte for byte).
namespace tonvale {

[[nodiscard]] inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

[[nodiscard]] inline std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace tonvale
