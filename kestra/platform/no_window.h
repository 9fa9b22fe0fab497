#pragma once

#include <string>

#include "kestra/platform/window_control.h"

namespace tonvale {

// The window of a front end that has none: there is nothing to draw, skin or
// move, so every request is done as soon as it is made.
class NoWindow final : public WindowControl {
 public:
  void setProgressVisible(ProgressBar /*bar*/, bool /*visible*/) override {}
  void setProgressValue(ProgressBar /*bar*/, float /*value*/) override {}
  void redrawNow() override {}
  void applySkin(const std::string& /*skinPath*/, const std::string& /*partName*/) override {}
  void showSplash(const std::string& /*splashPath*/) override {}
  void minimize() override {}
  void startWindowDrag() override {}
};

}  // namespace tonvale
