#pragma once

#include <QSplashScreen>
#include <QTimer>
#include <memory>

#include "kestra/desktop/splash_file.h"

namespace tonvale::desktop {

// Shows a splash card for its time without holding up the start: the window
// and the movie come up behind it, and the card closes itself.
class SplashScreen {
 public:
  void show(const SplashCard& card);
  [[nodiscard]] bool showing() const { return screen_ != nullptr && screen_->isVisible(); }

 private:
  std::unique_ptr<QSplashScreen> screen_;
  QTimer timer_;
};

}  // namespace tonvale::desktop
