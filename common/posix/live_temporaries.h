#pragma once

#include <string>

namespace tonvale::posix {

// The temporary files this process is writing right now, kept where a signal
// handler can reach them: a process told to end at once (a second Ctrl-C
// while it is stuck in a library call) removes them before it goes, so it
// leaves no temporary file behind.

// Notes `path` and returns its slot, or -1 when no slot is free or the path
// is too long; such a file is left to the usual clean-up.
[[nodiscard]] int noteLiveTemporary(const std::string& path) noexcept;

// The file of `slot` is gone or has its final name. -1 is ignored.
void forgetLiveTemporary(int slot) noexcept;

// Removes every noted file. Safe inside a signal handler, on any thread:
// atomics and unlink(2) only. A file it removed stays noted, so nothing of
// the process reuses the slot while it ends.
void removeLiveTemporaries() noexcept;

}  // namespace tonvale::posix
