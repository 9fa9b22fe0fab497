// install: attaches the converter's "Convert to ...." entry to the file
// manager's context menu of audio files ("-i") or removes it again ("-u"):
// in the registry, and in the entries the Linux file managers read.
#include "install/filemanager/attach_entries.h"
#include "install/installer_run.h"
#include "install/qt_installer_desktop.h"
#include "registry/user_registry.h"

int main(int argc, char** argv) {
  tonvale::install::QtInstallerDesktop desktop(argc, argv);
  tonvale::install::runInstaller(
      tonvale::install::commandTextFromArguments(argc, argv), tonvale::registry::openUserRegistry,
      desktop, [&desktop](tonvale::install::InstallerSwitch chosen) {
        tonvale::install::filemanager::attachEntriesForThisUser(chosen, desktop);
      });
  return 0;
}
