#pragma once

#include <string>

namespace tonvale::posix {

// Moves `from` to `to` unless a file (or a link, or a folder) named `to`
// exists: then nothing moves and EEXIST comes back. Returns 0 or the
// system's error number. One source file per platform: Linux asks the file
// system for it in one step (renameat2 with RENAME_NOREPLACE).
[[nodiscard]] int renameWithoutReplacing(const std::string& from, const std::string& to);

// The same in the portable way, for systems and file systems without the
// single step: a hard link at `to` (which fails if `to` exists) and the
// removal of `from`. Where the file system has no hard links, the name is
// looked up just before the move; a file appearing in between is then
// replaced, which no portable call can prevent.
[[nodiscard]] int renameByLinking(const std::string& from, const std::string& to);

}  // namespace tonvale::posix
