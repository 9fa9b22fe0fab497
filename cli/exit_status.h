#pragma once

#include "kestra/platform/batch_events.h"
#include "kestra/platform/file_outcome.h"

namespace tonvale::cli {

// What kestra-cli's exit status says; the README, the manual page and
// --help say the same.
namespace exit_status {
// Every file converted, or kept because the user said so (--no, the
// question answered no, or no terminal to ask at).
inline constexpr int converted = 0;
// A file failed, was missing, was not written because its output would have
// replaced a listed file or another output, or was not reached because the
// batch stopped; or the paths named held nothing to convert; or --save could
// not store the settings.
inline constexpr int failed = 1;
inline constexpr int usageError = 2;
// Plus the signal's number: interrupted, the file in progress not written.
inline constexpr int signalBase = 128;
}  // namespace exit_status

// The status of a run whose batch ended so, with these outcomes; `signal` is
// the one that cancelled it, if any.
[[nodiscard]] int exitStatusFor(BatchEnd end, const OutcomeCounts& counts, int signal);

}  // namespace tonvale::cli
