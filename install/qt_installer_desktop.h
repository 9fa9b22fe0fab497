#pragma once

#include <QApplication>
#include <memory>
#include <string>

#include "install/installer_desktop.h"

namespace tonvale::install {

// The installer's desktop on Qt. The application object is made only when a
// window is first needed, so that "-u" and a run without a switch work
// without a display.
class QtInstallerDesktop : public InstallerDesktop {
 public:
  QtInstallerDesktop(int argc, char** argv);
  ~QtInstallerDesktop() override;
  QtInstallerDesktop(const QtInstallerDesktop&) = delete;
  QtInstallerDesktop& operator=(const QtInstallerDesktop&) = delete;

  void messageBox(const std::string& text, const std::string& caption) override;
  void terminalLine(const std::string& text) override;
  void showHowToWindow() override;

 private:
  void ensureApplication();

  int argc_;  // QApplication keeps a reference to it
  char** argv_;
  std::unique_ptr<QApplication> application_;
};

}  // namespace tonvale::install
