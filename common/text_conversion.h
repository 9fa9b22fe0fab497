#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tonvale {

// The one set of text conversions used for registry values and movie
// variables alike. The parsing functions throw RunTimeError: type mismatch
// (13) for text that is not a value of the type, overflow (6) for a number
// outside the 16-bit range.

// "true"/"false" in any letter case, or a number: 0 is false, any other true.
[[nodiscard]] bool textToBoolean(std::string_view text);

// A decimal number from -32768 to 32767; a fraction is rounded to the nearest
// integer, halves to even (12.5 gives 12, 13.5 gives 14).
[[nodiscard]] std::int16_t textToInteger16(std::string_view text);

// A decimal number as a double (blanks around it allowed, "." as separator).
[[nodiscard]] double textToNumber(std::string_view text);

// "True" or "False".
[[nodiscard]] std::string booleanToText(bool value);

// "true" or "false", for the movie variables that use lower case.
[[nodiscard]] std::string booleanToLowerText(bool value);

// Plain decimal text, with a leading "-" when negative.
[[nodiscard]] std::string integerToText(long long value);

// Decimal text with a comma between groups of three digits, as a sentence
// to the user writes a number: "22,050", "8,000", "-1,234", "320".
[[nodiscard]] std::string groupedNumberText(long long value);

}  // namespace tonvale
