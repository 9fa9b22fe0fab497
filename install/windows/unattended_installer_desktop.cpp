/*
 * Writes message boxes and the how-to window as single lines on the error stream and terminal
 * lines on standard output, so nothing waits for a click.
 */
#include "install/windows/unattended_installer_desktop.h"

#include <cstdlib>
#include <iostream>

namespace tonvale::install::windows {
namespace {

// One line per box, whatever the text holds.
void writeLine(std::string text) {
  for (char& c : text) {
    // Carriage returns too, so a Windows line ending cannot split one box over two lines.
    if (c == '\n' || c == '\r') c = '|';
  }
  std::cerr << "install: " << text << std::endl;
}

}  // namespace

bool UnattendedInstallerDesktop::requested() {
  const char* const value = std::getenv(variable);
  // A variable that is set but empty does not count as a request.
  return value != nullptr && *value != '\0';
}

void UnattendedInstallerDesktop::messageBox(const std::string& text, const std::string& caption) {
  writeLine("box " + caption + ": " + text);
}

void UnattendedInstallerDesktop::terminalLine(const std::string& text) {
  std::cout << "install: " << text << std::endl;
}

void UnattendedInstallerDesktop::showHowToWindow() {
  writeLine("window Setup");
}

}  // namespace tonvale::install::windows
