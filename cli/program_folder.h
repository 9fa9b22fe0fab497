#pragma once

#include <string>

namespace tonvale::cli {

// The folder of the running program file, without a trailing separator;
// "." when the system does not tell. One source file per platform.
[[nodiscard]] std::string runningProgramFolder();

}  // namespace tonvale::cli
