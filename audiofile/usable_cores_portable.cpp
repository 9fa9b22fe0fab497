#include <algorithm>
#include <thread>

#include "audiofile/usable_cores.h"

namespace tonvale::audio {

// Where the system tells no affinity, every core the standard library sees.
int usableCores() {
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

}  // namespace tonvale::audio
