#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace tonvale {

// How long each file's audio is, in seconds, in the order given: 0 for a file
// that cannot be read (its conversion will say why). Stops early, with the
// lengths measured so far, once `stop` is set.
[[nodiscard]] std::vector<double> audioLengths(const std::vector<std::string>& paths,
                                               const std::atomic<bool>& stop);

}  // namespace tonvale
