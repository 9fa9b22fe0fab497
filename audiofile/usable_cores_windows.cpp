#include <windows.h>

#include <algorithm>
#include <bit>

#include "audiofile/usable_cores.h"

namespace tonvale::audio {

// A process pinned to some cores (start /affinity, a job object) has them in
// its affinity mask. A mask equal to the system's means no pinning; the
// active processors of every group count then, which covers machines of
// more than 64 cores, where one mask names a single group only.
int usableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0 &&
      process != system) {
    return (std::max)(std::popcount(static_cast<unsigned long long>(process)), 1);
  }
  return (std::max)(static_cast<int>(::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS)), 1);
}

}  // namespace tonvale::audio
