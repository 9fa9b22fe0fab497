#pragma once

#include <string>

namespace tonvale::registry {

// An advisory lock on a lock file beside the hive, held until the object
// goes. The hive itself is replaced by rename on every change, so it cannot
// carry the lock; the lock file is never replaced.
class FileLock {
 public:
  enum class Mode { shared, exclusive };

  // Throws HiveFileError when the lock file cannot be opened or locked.
  FileLock(const std::string& lockPath, Mode mode);
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // A shared lock when the lock file can be had, else none: a hive in a
  // folder the user may not write is still read. Never throws.
  [[nodiscard]] static FileLock sharedIfPossible(const std::string& lockPath);

 private:
  FileLock() = default;
  int descriptor_ = -1;  // closing it releases the lock
};

}  // namespace tonvale::registry
