#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's texts are UTF-8 everywhere; Windows takes and gives UTF-16
// in its wide-character calls. These two cross that line, the only place
// the conversion happens.
namespace tonvale::windows {

// UTF-16 for the wide-character calls; nothing when the text is not valid
// UTF-8, so that a broken text never reaches the system as something else.
// Embedded NULs are kept.
[[nodiscard]] std::optional<std::wstring> toWide(std::string_view utf8);

// UTF-8 for the rest of the program. A lone surrogate, which Windows allows
// in names, becomes U+FFFD.
[[nodiscard]] std::string toUtf8(std::wstring_view utf16);

}  // namespace tonvale::windows
