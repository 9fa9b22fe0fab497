#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tonvale {

// How the last batch ended for one file of the list. `none`: the file was not
// part of a batch yet (it was added after the last one). `clash`: its output
// would have replaced a file of the list or another file's output of the
// same batch, so nothing was written (no question was asked).
enum class OutcomeKind { none, converted, failed, kept, missing, cancelled, notReached, clash };

// The outcome of one list item in the last batch. `error` is the message the
// user was shown for a failed or missing file, or why a clash was not
// written; empty otherwise. `written` says what a converted file's output is
// ("160 kbit/s CBR, 22,050 Hz, mono"); `note` what the user should know of a
// converted file beyond that (a tag the output could not hold whole), empty
// otherwise; `loudness` what the loudness options made of it ("−14.2 LUFS
// → −16.0 LUFS"), empty where they did nothing.
struct FileOutcome {
  OutcomeKind kind = OutcomeKind::none;
  std::string source;
  std::string output;
  std::string error;
  std::string written{};  // {}: a brace list may end before it
  std::string note{};
  std::string loudness{};
};

// The kind as one word or two, as a movie and a terminal name it:
// "converted", "failed", "kept", "missing", "cancelled", "not reached",
// "clash"; empty for none.
[[nodiscard]] std::string_view outcomeKindText(OutcomeKind kind);

// How many files of a batch ended in each way.
struct OutcomeCounts {
  std::size_t converted = 0;
  std::size_t failed = 0;
  std::size_t kept = 0;
  std::size_t missing = 0;
  std::size_t cancelled = 0;
  std::size_t notReached = 0;
  std::size_t clash = 0;

  void add(OutcomeKind kind);
};

}  // namespace tonvale
