/*
 * Implements FileLock with flock on a lock file that is opened read-write and created when
 * missing. The constructor and sharedIfPossible open and lock through the same two helpers. The
 * descriptor is taken from its UniqueFd only once the lock is held. The lock lasts until the
 * destructor closes the descriptor, and a moved-from object holds -1, so it closes nothing.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "common/posix/unique_fd.h"
#include "registry/file_lock.h"
#include "registry/hive_file_error.h"
#include "registry/platform_status.h"

namespace tonvale::registry {
namespace {

posix::UniqueFd openLockFile(const std::string& lockPath) {
  return posix::UniqueFd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
}

bool lock(const posix::UniqueFd& fd, FileLock::Mode mode) {
  const int operation = mode == FileLock::Mode::shared ? LOCK_SH : LOCK_EX;
  int result = 0;
  do {
    result = ::flock(fd.get(), operation);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

FileLock::FileLock(const std::string& lockPath, Mode mode) {
  posix::UniqueFd fd = openLockFile(lockPath);
  if (!fd.valid() || !lock(fd, mode)) {
    // errno comes from whichever call failed, open or flock, and decides between accessDenied and
    // cantWrite.
    throwFileError(errno, status::cantWrite, "cannot lock " + lockPath);
  }
  descriptor_ = fd.release();
}

FileLock::~FileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock FileLock::sharedIfPossible(const std::string& lockPath) {
  FileLock result;
  posix::UniqueFd fd = openLockFile(lockPath);
  if (fd.valid() && lock(fd, Mode::shared)) result.descriptor_ = fd.release();
  return result;
}

}  // namespace tonvale::registry
