#pragma once

namespace tonvale::audio {

// The processor cores this process may run on (at least 1): where the system
// can say so, only those of its affinity, so that a process pinned to a few
// cores (taskset, a container's CPU set) does not start an encoder per core
// of the machine.
[[nodiscard]] int usableCores();

}  // namespace tonvale::audio
