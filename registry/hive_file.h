#pragma once

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "registry/hive.h"

namespace tonvale::registry {

struct HiveEdit {
  Status status = success;
  bool changed = false;  // the file is only rewritten when the edit changed the hive
};

// Which version of the file a parsed hive came from. Every change replaces
// the file by rename, so a new version has a new inode; a hand edit in place
// changes the size or the modification time.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  [[nodiscard]] bool operator==(const FileStamp& other) const;
};

// The hive file on disk, shared with other processes. Every access looks at
// the file under a lock, so that what one process wrote the next one sees;
// the parsed hive is kept and the file read again only when its stamp
// changed. Failures to read or write throw HiveFileError.
class HiveFile {
 public:
  explicit HiveFile(std::string path);

  // The hive as the file holds it now. A missing file is an empty hive; so is
  // one that does not parse, which is first set aside under a new name. The
  // hive stays valid while the caller holds it, also across a change.
  [[nodiscard]] std::shared_ptr<const Hive> load() const;

  // Applies the edit to the current hive under an exclusive lock and, when it
  // changed something, replaces the file atomically before the lock goes.
  [[nodiscard]] Status change(const std::function<HiveEdit(Hive&)>& edit) const;

 private:
  // The parsed file. Under a lock; `setAsideWhenBad` under the exclusive one.
  [[nodiscard]] std::shared_ptr<Hive> current(bool setAsideWhenBad) const;
  void setAside(const std::string& reason) const;

  std::string path_;
  std::string lockPath_;
  // The hive last read or written, and the stamp of the file that holds it.
  mutable std::shared_ptr<Hive> cached_;
  mutable std::optional<FileStamp> cachedStamp_;
};

}  // namespace tonvale::registry
