#pragma once

#include <string>

#include "install/installer_desktop.h"

namespace tonvale::install {

// The installer's desktop for a test that plays the person at the screen:
// with TONVALE_INSTALL_STOP_AT_WINDOWS set, each message box and the how-to
// window is written as one line to the error stream ("install: box
// <caption>: <text>", "install: window Setup"), and the program stops itself
// (SIGSTOP) until the test continues it, which answers the box or closes the
// window. The test can thus look at what was written before each window
// appeared. Never set for a person: the program would wait for ever.
class StoppingInstallerDesktop : public InstallerDesktop {
 public:
  static constexpr const char* variable = "TONVALE_INSTALL_STOP_AT_WINDOWS";

  void messageBox(const std::string& text, const std::string& caption) override;
  void terminalLine(const std::string& text) override;
  void showHowToWindow() override;
};

}  // namespace tonvale::install
