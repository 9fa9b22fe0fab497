#pragma once

#include <string>
#include <vector>

namespace tonvale::install::windows {

// The program's arguments, split by the system's rules for a command line
// and in UTF-8; the first is the program's own name. Taken from the wide
// command line, so that no letter is lost to the ANSI code page.
[[nodiscard]] std::vector<std::string> commandLineArguments();

}  // namespace tonvale::install::windows
