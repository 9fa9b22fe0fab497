/*
 * Treats a full quota (EDQUOT) as a full disk, just like ENOSPC.
 */
#include <cerrno>

#include "audiofile/disk_full.h"

namespace tonvale::audio {

bool meansDiskFull(int err) {
  return err == ENOSPC || err == EDQUOT;
}

}  // namespace tonvale::audio
