/*
 * Replaces a file in one step: the text goes to a uniquely named temporary beside the target,
 * which is synced and renamed over the target, and then the folder is synced. Leftover temporaries
 * for the same target are removed first. A failing system call throws with its errno, and the
 * temporary is unlinked unless the rename happened.
 */
#include "registry/atomic_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/abandoned_temporaries.h"
#include "registry/hive_file_error.h"
#include "registry/platform_status.h"
#include "registry/unique_fd.h"

namespace tonvale::registry {
namespace {

[[noreturn]] void failWith(int error, const std::string& what) {
  throwFileError(error, status::cantWrite, what);
}

// The temporary file, removed again unless it took the place of the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : path_(target + ".tmp-XXXXXX") {
    // mkostemp replaces the six X's in place, so path_ then holds the real name.
    fd_ = UniqueFd(::mkostemp(path_.data(), O_CLOEXEC));
    if (!fd_.valid()) failWith(errno, "cannot create a temporary file beside " + target);
    // Held until the file is closed, so that no writer takes it for one a
    // killed writer left.
    holdWhileWriting(fd_.get());
  }
  ~TemporaryFile() {
    if (!renamed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void write(std::string_view text) {
    while (!text.empty()) {
      const ssize_t written = ::write(fd_.get(), text.data(), text.size());
      // An interrupted call wrote nothing and is retried; a short write loops for the rest.
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) failWith(errno, "cannot write " + path_);
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void renameTo(const std::string& target, mode_t mode) {
    // Permissions and contents are settled before the rename, so the target never shows the
    // temporary's mode or unsynced data.
    if (::fchmod(fd_.get(), mode) != 0) failWith(errno, "cannot set the permissions of " + path_);
    if (::fsync(fd_.get()) != 0) failWith(errno, "cannot sync " + path_);
    if (::close(fd_.release()) != 0) failWith(errno, "cannot write " + path_);
    if (::rename(path_.c_str(), target.c_str()) != 0) failWith(errno, "cannot replace " + target);
    // Set only after the rename, so the destructor never unlinks what is now the target.
    renamed_ = true;
  }

 private:
  std::string path_;
  UniqueFd fd_;
  bool renamed_ = false;
};

// For example, "a/b.reg" gives "a", "/b.reg" gives "/", and "b.reg" gives ".".
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() || ::fsync(fd.get()) != 0) failWith(errno, "cannot sync the folder " + folder);
}

}  // namespace

void replaceFileAtomically(const std::string& path, std::string_view text) {
  // What a writer killed here left: "<name>.tmp-XXXXXX".
  const std::string prefix = path.substr(path.rfind('/') + 1) + ".tmp-";
  removeAbandonedTemporaries(folderOf(path), [&prefix](std::string_view name) {
    return name.starts_with(prefix) && isUniqueNamePart(name.substr(prefix.size()));
  });
  struct stat existing {};
  // An existing target keeps its permission bits; a new one gets 0644.
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
  TemporaryFile temporary(path);
  temporary.write(text);
  temporary.renameTo(path, mode);
  syncFolder(folderOf(path));
}

}  // namespace tonvale::registry
