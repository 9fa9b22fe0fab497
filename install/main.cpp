// install: attaches the converter's "Convert to ...." entry to the file
// manager's context menu of audio files ("-i") or removes it again ("-u"):
// in the registry, and in the entries the Linux file managers read.
#include <cstdlib>
#include <memory>

#include "install/filemanager/attach_entries.h"
#include "install/installer_run.h"
#include "install/qt_installer_desktop.h"
#include "install/stopping_installer_desktop.h"
#include "registry/user_registry.h"

int main(int argc, char** argv) {
  using namespace tonvale::install;
  // For tests that answer the windows themselves (see the class).
  std::unique_ptr<InstallerDesktop> desktop;
  if (std::getenv(StoppingInstallerDesktop::variable) != nullptr) {
    desktop = std::make_unique<StoppingInstallerDesktop>();
  } else {
    desktop = std::make_unique<QtInstallerDesktop>(argc, argv);
  }
  return runInstaller(commandTextFromArguments(argc, argv), tonvale::registry::openUserRegistry,
                      *desktop, [&desktop](InstallerSwitch chosen) {
                        return filemanager::attachEntriesForThisUser(chosen, *desktop);
                      });
}
