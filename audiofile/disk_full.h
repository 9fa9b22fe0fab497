#pragma once

namespace tonvale::audio {

// Whether a system error number (errno) means that the disk or the user's
// share of it is full: ENOSPC everywhere, EDQUOT where the system has disk
// quotas. One source file per platform.
[[nodiscard]] bool meansDiskFull(int err);

}  // namespace tonvale::audio
