#include "cli/exit_status.h"

namespace tonvale::cli {

int exitStatusFor(BatchEnd end, const OutcomeCounts& counts, int signal) {
  switch (end) {
    case BatchEnd::cancelled:
      return exit_status::signalBase + signal;
    case BatchEnd::stalled:
      return exit_status::failed;
    case BatchEnd::complete:
      break;
  }
  // A kept file is the user's own answer, not a failure.
  const bool lost =
      counts.failed + counts.missing + counts.clash + counts.notReached + counts.cancelled > 0;
  return lost ? exit_status::failed : exit_status::converted;
}

}  // namespace tonvale::cli
