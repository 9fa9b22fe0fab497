#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tonvale::testing {

// What a finished child process left: its exit status (128 + the signal's
// number when a signal ended it) and its two output streams.
struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Sees the error stream as it grows, with the child's process id to send it
// a signal through.
using ErrorWatcher = std::function<void(const std::string& errSoFar, int processId)>;

// Runs `program` with `arguments` and waits for it to end. No shell takes
// part: each argument reaches the program exactly as it stands. The child
// gets this process's environment with the "NAME=value" entries of
// `environment` in place of those of the same name, and /dev/null as its
// standard input (no terminal). It starts in `workingFolder`, or in this
// process's folder when that is empty.
[[nodiscard]] ProcessResult runProcess(const std::string& program,
                                       const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& environment = {},
                                       const ErrorWatcher& onError = {},
                                       const std::string& workingFolder = {});

}  // namespace tonvale::testing
