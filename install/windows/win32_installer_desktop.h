#pragma once

#include <windows.h>

#include <string>

#include "install/installer_desktop.h"

namespace tonvale::install::windows {

// The installer's desktop on Windows: the system's message boxes and the
// how-to window, a plain Win32 window.
class Win32InstallerDesktop : public InstallerDesktop {
 public:
  explicit Win32InstallerDesktop(HINSTANCE instance) : instance_(instance) {}

  void messageBox(const std::string& text, const std::string& caption) override;
  void terminalLine(const std::string& text) override;
  void showHowToWindow() override;

 private:
  HINSTANCE instance_;
};

}  // namespace tonvale::install::windows
