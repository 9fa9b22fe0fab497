#include "kestra/desktop/instance_lock.h"

#include <unistd.h>

#include <QDir>
#include <cstdlib>

namespace tonvale::desktop {

std::string InstanceLock::defaultPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') {
    return std::string(runtime) + "/tonvale-kestra.lock";
  }
  return QDir::tempPath().toStdString() + "/tonvale-kestra-" + std::to_string(getuid()) + ".lock";
}

bool InstanceLock::heldElsewhere() {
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
  if (lock_) lock_->unlock();
}

}  // namespace tonvale::desktop
