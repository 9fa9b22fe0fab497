#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tonvale {

// Files of a later start reaching the copy of the converter that already
// runs, so that choosing "Convert to ...." while a window is open adds to
// that window instead of losing the files.
class InstanceHandoff {
 public:
  enum class Outcome {
    firstCopy,     // no other copy runs; this one is now the running copy
    handedOver,    // the running copy took the files
    notAnswering,  // a copy runs but did not answer in time; it does not add the files
    unconfirmed,   // the files were given to the running copy, which did not confirm
  };
  using Receiver = std::function<void(const std::vector<std::string>& paths)>;

  virtual ~InstanceHandoff() = default;

  // Offers the paths to the running copy. They are absolute: the running
  // copy's folder is not this start's, so a relative path would name
  // another file there. Waits a little for one that is
  // still starting or just ending: a copy that ends meanwhile makes this one
  // the first.
  [[nodiscard]] virtual Outcome handOver(const std::vector<std::string>& paths) = 0;

  // From now on the paths that later starts hand over reach the receiver, on
  // the user-interface thread, in the order they were given.
  virtual void receive(Receiver receiver) = 0;
};

}  // namespace tonvale
