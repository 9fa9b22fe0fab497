#pragma once

#include <string>
#include <string_view>

namespace tonvale {

// Letter case as the converter compares names: extensions, command names,
// file-manager ids, choices on a command line. Only A to Z change, whatever
// the locale, so that no byte of another script is ever taken for a letter.
[[nodiscard]] std::string asciiLowerCase(std::string_view text);
[[nodiscard]] bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace tonvale
