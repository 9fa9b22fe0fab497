#pragma once

#include <QLockFile>
#include <memory>
#include <string>

namespace tonvale::desktop {

// One running converter per user: the first copy holds a lock file in the
// user's runtime folder for as long as it runs; a later copy finds it held.
// A lock left by a copy that crashed is taken over.
class InstanceLock {
 public:
  // The lock file's path: in XDG_RUNTIME_DIR, else the temporary folder with
  // the user's id in the name.
  [[nodiscard]] static std::string defaultPath();

  explicit InstanceLock(std::string path = defaultPath()) : path_(std::move(path)) {}

  // Takes the lock on the first call; true when another process holds it.
  [[nodiscard]] bool heldElsewhere();
  void release();

 private:
  std::string path_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace tonvale::desktop
