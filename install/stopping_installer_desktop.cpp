/*
 * Writes each message box and the how-to window as one line on the error stream, then stops the
 * process; terminal lines go to standard output and never stop it.
 */
#include "install/stopping_installer_desktop.h"

#include <csignal>
#include <iostream>

namespace tonvale::install {
namespace {

// One line, whatever the text holds.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = '|';
  }
  return text;
}

void showAndWait(const std::string& line) {
  std::cerr << "install: " << oneLine(line) << std::endl;
  // std::endl has already flushed the line, so whoever reads the stream sees it before the process
  // halts.
  std::raise(SIGSTOP);
}

}  // namespace

void StoppingInstallerDesktop::messageBox(const std::string& text, const std::string& caption) {
  showAndWait("box " + caption + ": " + text);
}

void StoppingInstallerDesktop::terminalLine(const std::string& text) {
  std::cout << "install: " << text << std::endl;
}

void StoppingInstallerDesktop::showHowToWindow() {
  showAndWait("window Setup");
}

}  // namespace tonvale::install
