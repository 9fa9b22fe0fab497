#pragma once

#include <functional>
#include <string>

#include "registry/hive.h"

namespace tonvale::registry {

struct HiveEdit {
  Status status = success;
  bool changed = false;  // the file is only rewritten when the edit changed the hive
};

// The hive file on disk, shared with other processes. Every access reads the
// file anew under a lock, so that what one process wrote the next one sees.
// Failures to read or write throw HiveFileError.
class HiveFile {
 public:
  explicit HiveFile(std::string path);

  // The hive as the file holds it now. A missing file is an empty hive; so is
  // one that does not parse, which is first set aside under a new name.
  [[nodiscard]] Hive load() const;

  // Applies the edit to the current hive under an exclusive lock and, when it
  // changed something, replaces the file atomically before the lock goes.
  [[nodiscard]] Status change(const std::function<HiveEdit(Hive&)>& edit) const;

 private:
  [[nodiscard]] Hive loadOrSetAside() const;  // under the exclusive lock
  void setAside(const std::string& reason) const;

  std::string path_;
  std::string lockPath_;
};

}  // namespace tonvale::registry
