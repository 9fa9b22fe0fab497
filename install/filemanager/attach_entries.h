#pragma once

#include "install/filemanager/entry_context.h"
#include "install/filemanager/file_manager_entries.h"
#include "install/installer_desktop.h"
#include "install/installer_run.h"

namespace tonvale::install::filemanager {

// The file managers' side of a switch: "-i" writes the entries, "-u" removes
// them. Notes go to the terminal; problems too, and with "-i" also into one
// message box, since "-u" shows none.
void attachEntries(InstallerSwitch chosen, const EntryContext& context, const ToolRunner& runTool,
                   InstallerDesktop& desktop);

// attachEntries for the user running the installer, with the converter
// beside it.
void attachEntriesForThisUser(InstallerSwitch chosen, InstallerDesktop& desktop);

// The converter the entries start: `kestra` beside the running installer.
[[nodiscard]] std::string converterBesideInstaller();

}  // namespace tonvale::install::filemanager
