#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "common/abandoned_temporaries.h"
#include "common/posix/live_temporaries.h"
#include "common/posix/no_replace_rename.h"
#include "common/posix/unique_fd.h"

namespace tonvale {
namespace {

using Step = AtomicWriteError::Step;

constexpr const char* uniquePart = "XXXXXX";

// The folder part of a path, with its separator; empty for a bare name.
std::string folderPrefixOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
  const posix::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() || ::fsync(fd.get()) != 0) {
    const int error = errno;
    throw AtomicWriteError(error, Step::syncFolder, "cannot sync the folder " + folder);
  }
}

}  // namespace

AtomicFile::AtomicFile(std::string target, const TemporaryName& name, int permissions)
    : target_(std::move(target)) {
  std::string pattern = folderPrefixOf(target_) + name.prefix + uniquePart + name.suffix;
  posix::UniqueFd fd(::mkostemps(pattern.data(), static_cast<int>(name.suffix.size()), O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    throw AtomicWriteError(error, Step::create, "cannot create a temporary file beside " + target_);
  }
  // Held until the descriptor closes: marks the file as one a writer still
  // works on, so that no other writer takes it for one a killed writer left.
  holdWhileWriting(fd.get());
  // mkostemps makes the file for the owner only.
  if (::fchmod(fd.get(), static_cast<mode_t>(permissions)) != 0) {
    const int error = errno;
    ::unlink(pattern.c_str());
    throw AtomicWriteError(error, Step::setPermissions, "cannot set the permissions of " + pattern);
  }
  temporaryPath_ = std::move(pattern);
  descriptor_ = fd.release();
  liveSlot_ = posix::noteLiveTemporary(temporaryPath_);
}

AtomicFile::~AtomicFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  posix::forgetLiveTemporary(liveSlot_);
}

void AtomicFile::failedWrite() const {
  const int error = errno;
  throw AtomicWriteError(error, Step::write, "cannot write " + temporaryPath_);
}

void AtomicFile::write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(descriptor_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) failedWrite();
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void AtomicFile::writeAt(const void* data, std::size_t size, long long offset) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::pwrite(descriptor_, bytes, size, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) failedWrite();
    bytes += written;
    offset += written;
    size -= static_cast<std::size_t>(written);
  }
}

long long AtomicFile::position() const {
  const off_t at = ::lseek(descriptor_, 0, SEEK_CUR);
  if (at < 0) {
    const int error = errno;
    throw AtomicWriteError(error, Step::write, "cannot write " + temporaryPath_);
  }
  return static_cast<long long>(at);
}

void AtomicFile::commit(Existing existing) {
  if (!synced_) {
    if (::fsync(descriptor_) != 0) {
      const int error = errno;
      throw AtomicWriteError(error, Step::sync, "cannot sync " + temporaryPath_);
    }
    synced_ = true;
  }
  // The file stays open (and locked as one a writer still works on) until
  // it has its name: a commit that waits for the user's answer must not
  // lose it to another writer's clean-up.
  int renameError = 0;
  if (existing == Existing::keep) {
    renameError = posix::renameWithoutReplacing(temporaryPath_, target_);
  } else {
    // A file it replaces passes on its permission bits.
    struct stat replaced {};
    if (::lstat(target_.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
        ::fchmod(descriptor_, replaced.st_mode & 0777) != 0) {
      const int error = errno;
      throw AtomicWriteError(error, Step::setPermissions,
                             "cannot give " + temporaryPath_ + " the permissions of " + target_);
    }
    if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0) renameError = errno;
  }
  if (renameError != 0)
    throw AtomicWriteError(renameError, Step::rename, "cannot replace " + target_);
  temporaryPath_.clear();
  posix::forgetLiveTemporary(std::exchange(liveSlot_, -1));
  // The data was synced, so closing has nothing left to report.
  ::close(std::exchange(descriptor_, -1));
  syncFolder(folderOf(target_));
}

void replaceFileAtomically(const std::string& path, std::string_view text) {
  struct stat existing {};
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // What a writer killed here left: "<name>.tmp-XXXXXX".
  const std::string prefix = name + ".tmp-";
  removeAbandonedTemporaries(folderOf(path), [&prefix](std::string_view candidate) {
    return candidate.starts_with(prefix) && isUniqueNamePart(candidate.substr(prefix.size()));
  });
  AtomicFile file(path, {prefix, ""}, mode);
  file.write(text);
  file.commit();
}

int permissionsForNewFile() {
  // umask can only be read by setting it; the old mask goes straight back.
  // Two threads in between would leave the process with no mask at all.
  static std::mutex reading;
  const std::lock_guard lock(reading);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<int>(0666 & ~mask);
}

}  // namespace tonvale
