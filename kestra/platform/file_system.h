#pragma once

#include <string>
#include <string_view>

namespace tonvale::file_system {

// Path helpers on path texts kept exactly as they came. On POSIX the
// separator is "/" and the root is "/".
inline constexpr char separator = '/';

// The characters after the last "." of the last path component, without the
// dot; empty when the component has none.
[[nodiscard]] std::string extensionName(std::string_view path);

// The path without its last component and without the separator before it;
// a file in the root keeps the root ("/x.wav" gives "/").
[[nodiscard]] std::string parentFolder(std::string_view path);

// The last component without its extension (the text from its last "." on).
[[nodiscard]] std::string baseName(std::string_view path);

// True when a regular file (or a link to one) exists at the path.
[[nodiscard]] bool fileExists(const std::string& path);

}  // namespace tonvale::file_system
