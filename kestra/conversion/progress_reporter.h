#pragma once

#include <cstdint>

namespace tonvale {

// The batch driver's progress report, called by the jobs after every block
// with the current file's progress in whole percent (0 to 100).
class ProgressReporter {
 public:
  virtual ~ProgressReporter() = default;
  virtual void updateProgress(std::int16_t percent) = 0;
};

}  // namespace tonvale
