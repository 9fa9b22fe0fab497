#pragma once

#include <cstdint>

namespace tonvale {

// The batch state the driver, the jobs and the dispatcher share. isIdle: no
// batch is running. convertIndex: 1-based list position of the item being
// converted; wider than the list's 16-bit positions so that the step past the
// last item of a full list still counts.
struct BatchState {
  bool isIdle = false;
  std::int32_t convertIndex = 0;
};

}  // namespace tonvale
