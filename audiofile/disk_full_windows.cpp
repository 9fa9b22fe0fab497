#include <cerrno>

#include "audiofile/disk_full.h"

namespace tonvale::audio {

// Windows' ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL arrive as ENOSPC, and
// so does a full quota: Windows reports it as a full disk.
bool meansDiskFull(int err) {
  return err == ENOSPC;
}

}  // namespace tonvale::audio
