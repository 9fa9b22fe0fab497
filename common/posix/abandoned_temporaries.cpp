/*
 * Removes temporary files that a killed writer left in a folder, while passing over those a living
 * writer still works on. A writer marks its temporary by taking an exclusive flock on it through
 * holdWhileWriting. removeAbandonedTemporaries lists the folder and hands each matching name to
 * removeIfAbandoned. That function unlinks a file only if it is a regular file of this user,
 * unchanged for abandonedAfter, and its lock can be taken at once. The file is checked by name,
 * then through the descriptor, then by name again, so the file unlinked is the one that was locked
 * and examined.
 */
#include "common/abandoned_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>

namespace tonvale {
namespace {

// Deleter for the listing's unique_ptr, so closedir runs on every return.
struct FolderCloser {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

// A descriptor closed on every way out; closing also drops our lock.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

// Same device and inode means the same file, whichever name led to it.
bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A modification time in the future gives a negative age, so such a file counts as recent.
bool changedRecently(const struct stat& status) {
  return std::time(nullptr) - status.st_mtim.tv_sec < abandonedAfter.count();
}

// Removes one candidate if, holding its lock ourselves, it is still the file
// of that name: no writer can take the lock while we hold it.
void removeIfAbandoned(int folderFd, const char* name) {
  struct stat byName {};
  // A symbolic link is examined as itself, so the S_ISREG test rejects it and its target is never
  // touched.
  if (::fstatat(folderFd, name, &byName, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(byName.st_mode) || byName.st_uid != ::geteuid() || changedRecently(byName)) return;
  // O_NOFOLLOW refuses a link swapped in since the stat, and O_NONBLOCK keeps a FIFO put under the
  // name from stalling the open; a read-only descriptor is enough for flock.
  const Descriptor file(
      ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return;
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;  // its writer lives
  struct stat opened {};
  struct stat again {};
  // The file may have been replaced or written between the first look and taking the lock; either
  // case leaves it alone.
  if (::fstat(file.get(), &opened) != 0 || !sameFile(opened, byName) || changedRecently(opened))
    return;
  // The name must still lead to the locked file, or the unlink would remove whatever was renamed
  // into its place.
  if (::fstatat(folderFd, name, &again, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(again, opened))
    return;
  ::unlinkat(folderFd, name, 0);
}

}  // namespace

// Retries only on EINTR; false when another descriptor holds the lock or flock fails otherwise,
// and the lock lasts until the descriptor closes.
bool holdWhileWriting(int descriptor) {
  int result = 0;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// An empty folder means the current one; a folder that cannot be opened removes nothing, and "."
// and ".." reach the predicate like any other name.
void removeAbandonedTemporaries(const std::string& folder,
                                const std::function<bool(std::string_view)>& isTemporaryName) {
  const std::unique_ptr<DIR, FolderCloser> listing(
      ::opendir(folder.empty() ? "." : folder.c_str()));
  if (!listing) return;
  // Each *at call resolves names against the listed folder itself, not against a path that could
  // change meanwhile.
  const int folderFd = ::dirfd(listing.get());
  while (const dirent* entry = ::readdir(listing.get())) {
    if (isTemporaryName(entry->d_name)) removeIfAbandoned(folderFd, entry->d_name);
  }
}

}  // namespace tonvale
