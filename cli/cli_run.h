#pragma once

namespace tonvale::cli {

// The whole terminal front end: parses the arguments, starts the core on
// the user's hive, applies the options, converts the files and says how it
// went. Returns the process's exit status.
[[nodiscard]] int runCli(int argc, const char* const* argv);

}  // namespace tonvale::cli
