#include "registry/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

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

FileLock::FileLock(const std::string& lockPath, Mode mode) : fd_(openLockFile(lockPath)) {
  if (!fd_.valid() || !lock(fd_, mode)) {
    throwFileError(errno, status::cantWrite, "cannot lock " + lockPath);
  }
}

FileLock FileLock::sharedIfPossible(const std::string& lockPath) {
  FileLock result;
  posix::UniqueFd fd = openLockFile(lockPath);
  if (fd.valid() && lock(fd, Mode::shared)) result.fd_ = std::move(fd);
  return result;
}

}  // namespace tonvale::registry
