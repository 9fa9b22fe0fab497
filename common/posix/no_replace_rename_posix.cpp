/*
 * This platform always takes the link route.
 */
#include "common/posix/no_replace_rename.h"

namespace tonvale::posix {

int renameWithoutReplacing(const std::string& from, const std::string& to) {
  return renameByLinking(from, to);
}

}  // namespace tonvale::posix
