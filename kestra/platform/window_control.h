#pragma once

#include <string>

namespace tonvale {

enum class ProgressBar { pro, proAll };

// What the converter does to its window: the two progress bars drawn above
// the movie, an immediate redraw, the skin and the splash, minimising and
// moving. A front end without a window hands the core a NoWindow.
class WindowControl {
 public:
  virtual ~WindowControl() = default;

  virtual void setProgressVisible(ProgressBar bar, bool visible) = 0;
  virtual void setProgressValue(ProgressBar bar, float value) = 0;
  virtual void redrawNow() = 0;

  // The skin (window shape and frame) and the splash; a file that is missing
  // or unreadable is skipped silently.
  virtual void applySkin(const std::string& skinPath, const std::string& partName) = 0;
  virtual void showSplash(const std::string& splashPath) = 0;

  virtual void minimize() = 0;
  // Starts the window system's interactive move of the main window; returns
  // when the move has ended (or at once where the platform moves on its own).
  virtual void startWindowDrag() = 0;
};

}  // namespace tonvale
