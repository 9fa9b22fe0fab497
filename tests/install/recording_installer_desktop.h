#pragma once

#include <string>
#include <utility>
#include <vector>

#include "install/installer_desktop.h"

namespace tonvale::testing {

// Stands in for the person at the installer: records every message box and
// every showing of the how-to window, which it closes at once.
class RecordingInstallerDesktop : public install::InstallerDesktop {
 public:
  std::vector<std::pair<std::string, std::string>> messages;  // text, caption
  std::vector<std::string> terminalLines;
  int howToWindowsShown = 0;

  void messageBox(const std::string& text, const std::string& caption) override {
    messages.emplace_back(text, caption);
  }
  void terminalLine(const std::string& text) override { terminalLines.push_back(text); }
  void showHowToWindow() override { ++howToWindowsShown; }

  // Forgets what earlier runs showed, so that a test looks at one run only.
  void forget() {
    messages.clear();
    terminalLines.clear();
    howToWindowsShown = 0;
  }
};

}  // namespace tonvale::testing
