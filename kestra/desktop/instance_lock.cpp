#include "kestra/desktop/instance_lock.h"

#include <cstdio>

#include "kestra/desktop/private_runtime_folder.h"

namespace tonvale::desktop {

std::string InstanceLock::defaultPath() {
  const PrivateRuntimeFolder folder = privateRuntimeFolder();
  for (const std::string& refused : folder.refused) {
    std::fprintf(stderr, "kestra: passed over for the one-copy lock: %s\n", refused.c_str());
  }
  if (folder.path.empty()) {
    std::fprintf(stderr, "kestra: no private folder for the one-copy lock; this copy runs alone\n");
    return {};
  }
  return folder.path + "/tonvale-kestra.lock";
}

bool InstanceLock::heldElsewhere() {
  if (path_.empty()) return false;
  if (lock_ && lock_->isLocked()) return false;
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(path_));
  // Never stale by age, since a copy may run for hours; a lock whose process
  // is gone is still found stale and taken over by tryLock itself.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return false;
  // Only a live holder counts; a folder we cannot write into does not stop
  // the program from running.
  return lock_->error() == QLockFile::LockFailedError;
}

void InstanceLock::release() {
  if (!lock_ || !lock_->isLocked()) return;
  if (beforeRelease_) beforeRelease_();
  lock_->unlock();
}

}  // namespace tonvale::desktop
