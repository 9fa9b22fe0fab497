#pragma once

#include <optional>
#include <string>

namespace tonvale {

// What the program prints instead of starting, for "--help" (or "-h") and
// "--version" among the arguments: the usage or the version, ending in a
// line break. Nothing for a command line of paths. The answer needs no
// display, so it comes before the window system is asked for one.
[[nodiscard]] std::optional<std::string> earlyAnswer(int argc, const char* const* argv);

}  // namespace tonvale
