#pragma once

#include <string>

namespace tonvale::install {

// What the installer needs of the person in front of it. The Qt host shows
// real windows; tests record what would have been shown.
class InstallerDesktop {
 public:
  virtual ~InstallerDesktop() = default;

  // A modal message box with an OK button only and no icon.
  virtual void messageBox(const std::string& text, const std::string& caption) = 0;

  // One line on the terminal the installer was started from (nothing is
  // shown when there is none).
  virtual void terminalLine(const std::string& text) = 0;

  // Shows the how-to window modally; returns once the user has closed it.
  virtual void showHowToWindow() = 0;
};

}  // namespace tonvale::install
