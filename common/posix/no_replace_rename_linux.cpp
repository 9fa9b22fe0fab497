#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "common/posix/no_replace_rename.h"

namespace tonvale::posix {

int renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int error = errno;
  // Some file systems (older network and FUSE ones) do not offer the flag.
  if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) return renameByLinking(from, to);
  return error;
}

}  // namespace tonvale::posix
