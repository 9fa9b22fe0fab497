#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonvale::file_system {

// Path helpers on path texts kept exactly as they came, UTF-8. On POSIX the
// separator is "/" and the root is "/"; on Windows both "\" and "/"
// separate, "\" is the one the program adds, and a root is "\" or a
// drive's "C:\". Each platform has its own source file for these and for
// the calls that look at files.
extern const char separator;

// Whether `c` separates the components of a path on this platform.
[[nodiscard]] bool isSeparator(char c);

// How many characters at the start of `path` name its root ("/", "C:\"),
// 0 for a relative path.
[[nodiscard]] std::size_t rootLength(std::string_view path);

// The characters after the last "." of the last path component, without the
// dot; empty when the component has none.
[[nodiscard]] std::string extensionName(std::string_view path);

// The path without its last component and without the separator before it;
// a file in the root keeps the root ("/x.wav" gives "/", "C:\x.wav" "C:\").
[[nodiscard]] std::string parentFolder(std::string_view path);

// The last component: the file's name with its extension.
[[nodiscard]] std::string fileName(std::string_view path);

// The last component without its extension (the text from its last "." on).
[[nodiscard]] std::string baseName(std::string_view path);

// True when a regular file (or a link to one) exists at the path.
[[nodiscard]] bool fileExists(const std::string& path);

// Which file a path names, the same for every name of one file: another
// spelling, a link, or a letter case that the folder does not tell apart.
struct FileIdentity {
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};
// Nothing when no file (of any kind) is there.
[[nodiscard]] std::optional<FileIdentity> fileIdentity(const std::string& path);

}  // namespace tonvale::file_system
