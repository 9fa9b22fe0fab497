#pragma once

#include <QLockFile>
#include <functional>
#include <memory>
#include <string>

namespace tonvale::desktop {

// One running converter per user: the first copy holds a lock file in the
// user's private runtime folder for as long as it runs; a later copy finds
// it held. A lock left by a copy that crashed is taken over.
class InstanceLock {
 public:
  // The lock file's path in the user's private runtime folder (see
  // private_runtime_folder.h), or empty when there is none; the folders
  // passed over are named on standard error.
  [[nodiscard]] static std::string defaultPath();

  // With an empty path no lock can be had: this copy runs on its own.
  explicit InstanceLock(std::string path = defaultPath()) : path_(std::move(path)) {}

  [[nodiscard]] const std::string& path() const { return path_; }

  // Takes the lock on the first call; true when another process holds it.
  [[nodiscard]] bool heldElsewhere();
  // Lets the lock go, once what the holder keeps beside it is gone
  // (onRelease), so that the next copy finds neither.
  void release();
  void onRelease(std::function<void()> beforeRelease) { beforeRelease_ = std::move(beforeRelease); }

 private:
  std::string path_;
  std::unique_ptr<QLockFile> lock_;
  std::function<void()> beforeRelease_;
};

}  // namespace tonvale::desktop
