#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

namespace tonvale::testing {

// While it lives, no file of this process, or of a program it starts, can
// grow beyond `bytes`: writing past that fails (EFBIG) as it does on a full
// disk, for root too. SIGXFSZ, which would end the writer instead, is ignored
// meanwhile. Only the soft limit is lowered, so it can be restored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) std::abort();
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) std::abort();
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Runs `work` with the earlier limit, for a test's own output to a file
  // (a death test's captured standard error is one).
  template <typename Work>
  void whileLifted(Work&& work) const {
    rlimit lowered{};
    ::getrlimit(RLIMIT_FSIZE, &lowered);
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    work();
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace tonvale::testing
