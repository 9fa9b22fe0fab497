// install.exe: attaches the converter's "Convert to ...." entry to the
// Explorer context menu of audio files ("-i") or removes it again ("-u"), in
// the Windows registry. The setup program runs it; see packaging/nsis/.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "install/converter_verb.h"
#include "install/installer_run.h"
#include "install/windows/command_line_arguments.h"
#include "install/windows/converter_beside_installer.h"
#include "install/windows/unattended_installer_desktop.h"
#include "install/windows/win32_installer_desktop.h"
#include "registry/windows/windows_registry_backend.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace tonvale::install;
  const std::vector<std::string> arguments = windows::commandLineArguments();
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());

  std::unique_ptr<InstallerDesktop> desktop;
  if (windows::UnattendedInstallerDesktop::requested()) {
    desktop = std::make_unique<windows::UnattendedInstallerDesktop>();
  } else {
    desktop = std::make_unique<windows::Win32InstallerDesktop>(instance);
  }
  return runInstaller(
      commandTextFromArguments(static_cast<int>(argv.size()), argv.data()),
      [] { return tonvale::registry::openWindowsRegistry(); }, *desktop, {},
      ConverterVerb{verbCommandFor(windows::converterBesideInstaller())});
}
