#pragma once

#include <cstddef>

#include "kestra/platform/file_outcome.h"

namespace tonvale {

// How a batch came to its end: every file had its turn, the user cancelled,
// or a step failed outside any file's job and the batch waits for a cancel.
enum class BatchEnd { complete, cancelled, stalled };

// What a batch tells whoever shows it, on the user-interface thread, besides
// the progress it reports into the movie. The outcomes are kept by the file
// list (FileList::outcome), so a listener can read the whole record at any of
// these points.
class BatchEvents {
 public:
  virtual ~BatchEvents() = default;
  // A batch starts (or starts over) from the first file; every outcome of the
  // previous batch is gone.
  virtual void batchStarted() = 0;
  // The file at `position` (from 1) has its outcome.
  virtual void fileFinished(std::size_t position, const FileOutcome& outcome) = 0;
  // The batch ended; the files it did not reach are marked so.
  virtual void batchEnded(BatchEnd end) = 0;
};

}  // namespace tonvale
