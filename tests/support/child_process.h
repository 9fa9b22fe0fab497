#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tonvale::testing {

// What a finished kestra-cli run left: its exit status (128 + the signal's
// number when a signal ended it) and its two output streams.
struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built kestra-cli with `arguments`, its hive at `hivePath` and
// standard input from /dev/null (no terminal). `onError` sees the error
// stream as it grows and may send the process a signal through the given
// process id.
using ErrorWatcher = std::function<void(const std::string& errSoFar, int processId)>;
[[nodiscard]] ProcessResult runKestraCli(const std::vector<std::string>& arguments,
                                         const std::string& hivePath,
                                         const ErrorWatcher& onError = {});

}  // namespace tonvale::testing
