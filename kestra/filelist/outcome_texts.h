#pragma once

#include <string>
#include <vector>

#include "kestra/filelist/file_list.h"
#include "kestra/platform/player.h"

namespace tonvale {

// The list items' outcomes of the last batch as the movie receives them, in
// list order and joined by "|" like the list itself, so that the n-th entry
// belongs to the n-th file:
// - the kinds ("converted", "failed", "kept", "missing", "cancelled",
//   "not reached", "clash"; empty for a file that was in no batch yet);
// - a sentence for each: what a converted file's output is, the message the
//   user was shown for a failed or missing file, why a clash was not written
//   (line breaks as "\n", a "|" inside as a broken bar).
[[nodiscard]] std::string outcomeKindsText(const FileList& list);
[[nodiscard]] std::string outcomeDetailsText(const FileList& list);
// - each file's output where the batch left one on disk (converted, or kept
//   because it existed), empty otherwise.
[[nodiscard]] std::string outcomeOutputsText(const FileList& list);

// The output a list item's outcome left on disk, empty where none: what
// "Show in folder" shows.
[[nodiscard]] std::string outputOnDisk(const FileOutcome& outcome);
// Every such output of the list, in list order.
[[nodiscard]] std::vector<std::string> outputsOnDisk(const FileList& list);

// What the outcomes add up to: "5 converted, 2 failed, 1 not written (name
// clash), 1 kept", in the order converted, failed, clash, kept, missing,
// cancelled, not reached, those with no file left out; empty when no file has
// an outcome.
[[nodiscard]] std::string outcomeSummaryText(const FileList& list);
[[nodiscard]] std::string outcomeSummaryText(const OutcomeCounts& counts);

// Sends the four texts above to the movie.
void sendOutcomes(const FileList& list, Player& movie);

}  // namespace tonvale
