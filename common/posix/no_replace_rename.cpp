/*
 * Moves without replacing by way of a hard link, or by a look-up and plain rename where links are
 * unavailable.
 */
#include "common/posix/no_replace_rename.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tonvale::posix {

int renameByLinking(const std::string& from, const std::string& to) {
  // link fails with EEXIST when to exists.
  if (::link(from.c_str(), to.c_str()) == 0) {
    // Both names now lead to the file; the temporary one goes.
    ::unlink(from.c_str());
    return 0;
  }
  const int linkError = errno;
  // Only errors meaning no hard links fall through; others, EEXIST included, return unchanged.
  if (linkError != EPERM && linkError != ENOSYS && linkError != EOPNOTSUPP && linkError != EXDEV &&
      linkError != EMLINK)
    return linkError;
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace tonvale::posix
