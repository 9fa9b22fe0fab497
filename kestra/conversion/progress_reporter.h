#pragma once

namespace tonvale {

// The batch driver's progress report, called by the jobs after every block
// with the share of the current file's work done, from 0 to 1 (the samples
// read so far of all the passes the file needs).
class ProgressReporter {
 public:
  virtual ~ProgressReporter() = default;
  virtual void updateProgress(double fileFraction) = 0;
};

}  // namespace tonvale
