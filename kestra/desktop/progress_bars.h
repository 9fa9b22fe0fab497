#pragma once

#include <memory>

#include "kestra/desktop/host_progress_bar.h"
#include "kestra/desktop/movie_window.h"
#include "kestra/platform/window_control.h"

namespace tonvale::desktop {

// The bars `Pro` (the current file) and `ProAll` (the batch), drawn by the
// program above the movie at fixed places of the window.
class ProgressBars {
 public:
  explicit ProgressBars(MovieWindow& window);

  [[nodiscard]] HostProgressBar& bar(ProgressBar which) {
    return which == ProgressBar::pro ? *pro_ : *proAll_;
  }

 private:
  std::unique_ptr<HostProgressBar> pro_;
  std::unique_ptr<HostProgressBar> proAll_;
};

}  // namespace tonvale::desktop
