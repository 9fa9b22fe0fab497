#include "install/windows/win32_installer_desktop.h"

#include <iostream>

#include "common/windows/wide_text.h"
#include "install/windows/howto_window.h"

namespace tonvale::install::windows {
namespace {

// A text to show: a byte that is not UTF-8 (a key path from outside, say)
// must not cost the whole message, so it shows as a replacement character.
std::wstring shown(const std::string& text) {
  if (auto wide = tonvale::windows::toWide(text)) return *wide;
  std::wstring wide;
  for (const char c : text)
    wide += static_cast<unsigned char>(c) < 0x80 ? static_cast<wchar_t>(c) : L'\uFFFD';
  return wide;
}

}  // namespace

void Win32InstallerDesktop::messageBox(const std::string& text, const std::string& caption) {
  // An OK button only and no icon; MB_SETFOREGROUND because a setup that
  // runs the installer may hold the foreground.
  ::MessageBoxW(nullptr, shown(text).c_str(), shown(caption).c_str(), MB_OK | MB_SETFOREGROUND);
}

// A windowed program has a terminal only when its output is redirected.
void Win32InstallerDesktop::terminalLine(const std::string& text) {
  std::cout << "install: " << text << std::endl;
}

void Win32InstallerDesktop::showHowToWindow() {
  showHowToWindowModally(instance_);
}

}  // namespace tonvale::install::windows
