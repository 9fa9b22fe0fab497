#pragma once

namespace tonvale::audio {

// Asks the system to start writing `length` bytes of `descriptor` from
// `offset` to disk now, without waiting, so that a later fsync finds little
// left to do. Where the system has no such call it does nothing; failure
// only costs that head start, so it is not reported.
void startEarlyWriteBack(int descriptor, long long offset, long long length) noexcept;

}  // namespace tonvale::audio
