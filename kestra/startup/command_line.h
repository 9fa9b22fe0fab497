#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonvale {

// Splits a command line handed over as one text into paths: blanks and tabs
// separate, a double quotation mark starts or ends a stretch in which they
// are kept, and the marks themselves are dropped. Empty tokens give nothing.
[[nodiscard]] std::vector<std::string> parseCommandLine(std::string_view text);

// The paths of a command line the platform hands over already split: each
// non-empty argument is one path, kept exactly.
[[nodiscard]] std::vector<std::string> pathsFromArguments(int argc, const char* const* argv);

}  // namespace tonvale
