#pragma once

#include <string>

#include "install/installer_desktop.h"

namespace tonvale::install::windows {

// The installer's desktop when nobody is at the screen: a silent setup, or
// a test or a script that runs the installer. With TONVALE_INSTALL_UNATTENDED
// set, each message box is written as one line to the error stream
// ("install: box <caption>: <text>") instead of waiting for an OK, and so is
// the how-to window ("install: window Setup"), which is not shown. What the
// person would have read is kept in a log that way, and nothing waits for
// a click that never comes.
class UnattendedInstallerDesktop : public InstallerDesktop {
 public:
  static constexpr const char* variable = "TONVALE_INSTALL_UNATTENDED";

  // Whether the variable asks for this desktop.
  [[nodiscard]] static bool requested();

  void messageBox(const std::string& text, const std::string& caption) override;
  void terminalLine(const std::string& text) override;
  void showHowToWindow() override;
};

}  // namespace tonvale::install::windows
