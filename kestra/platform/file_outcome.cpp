/*
 * Turns an outcome kind into the word a movie or terminal shows, and tallies outcome kinds into
 * per-kind counts for a batch summary.
 */
#include "kestra/platform/file_outcome.h"

namespace tonvale {

std::string_view outcomeKindText(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::none:
      return "";
    case OutcomeKind::converted:
      return "converted";
    case OutcomeKind::failed:
      return "failed";
    case OutcomeKind::kept:
      return "kept";
    case OutcomeKind::missing:
      return "missing";
    case OutcomeKind::cancelled:
      return "cancelled";
    case OutcomeKind::notReached:
      return "not reached";
    case OutcomeKind::clash:
      return "clash";
  }
  // Reached only by a value outside the listed kinds, such as one cast from an integer; it gives
  // the same empty text as none.
  return "";
}

void OutcomeCounts::add(OutcomeKind kind) {
  switch (kind) {
    // none adds to no count, so a file added after the last batch stays out of the totals.
    case OutcomeKind::none:
      break;
    case OutcomeKind::converted:
      ++converted;
      break;
    case OutcomeKind::failed:
      ++failed;
      break;
    case OutcomeKind::kept:
      ++kept;
      break;
    case OutcomeKind::missing:
      ++missing;
      break;
    case OutcomeKind::cancelled:
      ++cancelled;
      break;
    case OutcomeKind::notReached:
      ++notReached;
      break;
    case OutcomeKind::clash:
      ++clash;
      break;
  }
}

}  // namespace tonvale
