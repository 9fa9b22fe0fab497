#pragma once

#include <cstddef>
#include <vector>

#include "kestra/platform/file_outcome.h"

namespace tonvale {

// How a batch came to its end: every file had its turn, the user cancelled,
// or a step failed outside any file's job and the batch waits for a cancel.
enum class BatchEnd { complete, cancelled, stalled };

// How far a batch is, as numbers. A report names its file by list position,
// so that files converted side by side could each report their own.
struct BatchProgress {
  std::size_t position = 0;   // the file's list position, from 1
  std::size_t fileCount = 0;  // the files in the list at the time of the report
  double file = 0;            // the share of that file's work done, 0 to 1
  // The share of the whole batch done, 0 to 1: the files before this one
  // and this file's share, each file counting alike.
  double batch = 0;
  // While files run side by side: every listed file's share done, in list
  // order, for the files running now, and a negative number for the others.
  // `position` and `file` then follow the first file in list order that is
  // still running, and `batch` is the share of the batch's audio done, each
  // file weighing its length. Empty while one file runs at a time.
  std::vector<double> running;
};

// What a batch tells whoever shows it, on the user-interface thread. The
// outcomes are kept by the file list (FileList::outcome), so a listener can
// read the whole record at any of these points. After "cancel" has made its
// own report, no progress of that batch follows.
class BatchEvents {
 public:
  virtual ~BatchEvents() = default;
  // A batch starts (or starts over) from the first file; every outcome of the
  // previous batch is gone.
  virtual void batchStarted() = 0;
  // The file at `position` (from 1) is handed to its job.
  virtual void fileStarted(std::size_t /*position*/) {}
  // After every block of a file's work, at the start of each step and when
  // the batch is cancelled.
  virtual void progress(const BatchProgress& /*progress*/) {}
  // The file at `position` (from 1) has its outcome.
  virtual void fileFinished(std::size_t position, const FileOutcome& outcome) = 0;
  // The user cancelled the running batch: its last progress report (0 for
  // the file) has gone out; the files that ran are stopping, and their
  // outcomes and the batch's end follow.
  virtual void batchCancelled() {}
  // The batch ended; the files it did not reach are marked so.
  virtual void batchEnded(BatchEnd end) = 0;
};

}  // namespace tonvale
