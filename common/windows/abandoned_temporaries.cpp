#include "common/abandoned_temporaries.h"

#include <windows.h>

#include <chrono>
#include <filesystem>

#include "common/utf8_path.h"

namespace tonvale {

// A writer holds its temporary file open without FILE_SHARE_DELETE (see
// AtomicFile), which Windows enforces by itself: deleting a file a living
// writer holds fails, so no lock of our own is needed.
bool holdWhileWriting(int /*descriptor*/) {
  return true;
}

void removeAbandonedTemporaries(const std::string& folder,
                                const std::function<bool(std::string_view)>& isTemporaryName) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path where = pathFromUtf8(folder.empty() ? std::string(".") : folder);
  for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
    const std::string name = utf8FromPath(it->path().filename());
    if (!isTemporaryName(name)) continue;
    std::error_code ignored;
    if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
    const auto changed = it->last_write_time(ignored);
    if (ignored || fs::file_time_type::clock::now() - changed < abandonedAfter) continue;
    ::DeleteFileW(it->path().c_str());
  }
}

}  // namespace tonvale
