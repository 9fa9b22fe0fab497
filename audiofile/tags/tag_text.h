#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonvale::audio {

// Text conversions the tag formats need. Tags arrive in whatever the writing
// program chose, so UTF-8 is only assumed where it is valid.

[[nodiscard]] bool isValidUtf8(std::string_view text);

// ISO 8859-1 bytes as UTF-8.
[[nodiscard]] std::string latin1ToUtf8(std::string_view text);

// Valid UTF-8 is kept; anything else is read as ISO 8859-1, the usual
// encoding of older tags.
[[nodiscard]] std::string asUtf8(std::string_view text);

// The ISO 8859-1 form of UTF-8 text, or nothing when a character lies
// outside it.
[[nodiscard]] std::optional<std::string> utf8ToLatin1(std::string_view text);

// UTF-16 in the machine's byte order, starting with a byte-order mark and
// ending with a 0, as LAME's UTF-16 tag calls take it.
[[nodiscard]] std::u16string utf8ToUtf16WithMark(std::string_view text);

// UTF-16 code units as UTF-8; a surrogate without its partner becomes
// U+FFFD.
[[nodiscard]] std::string utf16ToUtf8(std::u16string_view text);

}  // namespace tonvale::audio
