#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace tonvale {

// Temporary files that a killed writer left behind (SIGKILL, a power cut) are
// found and removed by the next writer into the same folder. A living writer
// marks its temporary file by holding a lock on it (holdWhileWriting) for as
// long as the file is open; the lock goes with the process.

// Takes that lock on a temporary file just created. False when the file
// system offers no locks; the file is then never taken for abandoned.
bool holdWhileWriting(int descriptor);

// How long a temporary file is spared after its last change whatever its
// lock says: a writer takes its lock an instant after creating the file.
inline constexpr std::chrono::seconds abandonedAfter{60};

// Removes the files in `folder` whose names `isTemporaryName` accepts, that
// are regular files of this user, unchanged for `abandonedAfter` and locked
// by no writer. Nothing else is touched, and nothing is reported: a file
// that cannot be looked at or removed stays for a later writer.
void removeAbandonedTemporaries(const std::string& folder,
                                const std::function<bool(std::string_view)>& isTemporaryName);

// Whether `text` consists of exactly `count` characters of a unique name
// pattern (mkstemp's XXXXXX: ASCII letters and digits).
[[nodiscard]] bool isUniqueNamePart(std::string_view text, std::size_t count = 6);

}  // namespace tonvale
