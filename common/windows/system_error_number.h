#pragma once

namespace tonvale::windows {

// The errno value that says the same as a Windows error code
// (GetLastError), so that the program reports a failure of a Windows call
// in the words it uses for every platform: ENOENT, EACCES, EEXIST, ENOSPC
// and, for anything else, EIO.
[[nodiscard]] int errnoFromSystemError(unsigned long windowsError);

// The same for the calling thread's last Windows error.
[[nodiscard]] int lastErrorAsErrno();

}  // namespace tonvale::windows
