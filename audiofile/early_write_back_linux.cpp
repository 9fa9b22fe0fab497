/*
 * On Linux, sync_file_range with SYNC_FILE_RANGE_WRITE alone starts write-back without waiting;
 * its result is ignored.
 */
#include <fcntl.h>

#include "audiofile/early_write_back.h"

namespace tonvale::audio {

void startEarlyWriteBack(int descriptor, long long offset, long long length) noexcept {
  ::sync_file_range(descriptor, offset, length, SYNC_FILE_RANGE_WRITE);
}

}  // namespace tonvale::audio
