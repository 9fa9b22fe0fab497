#pragma once

#include <string>
#include <vector>

#include "install/filemanager/entry_context.h"
#include "install/filemanager/file_manager_entries.h"
#include "install/installer_desktop.h"
#include "install/installer_run.h"

namespace tonvale::install::filemanager {

// The file managers' side of a switch: "-i" writes the entries, "-u" removes
// them. Notes and problems go to the terminal; the problems ("Error N: ...")
// are given back too, for the installer to show and to end with a failure.
[[nodiscard]] std::vector<std::string> attachEntries(InstallerSwitch chosen,
                                                     const EntryContext& context,
                                                     const ToolRunner& runTool,
                                                     InstallerDesktop& desktop);

// attachEntries for the user running the installer, with the converter
// beside it.
[[nodiscard]] std::vector<std::string> attachEntriesForThisUser(InstallerSwitch chosen,
                                                                InstallerDesktop& desktop);

// The converter the entries start: `kestra` beside the running installer,
// or the bin/kestra of the same installation that leads to it (the name a
// package's entries use).
[[nodiscard]] std::string converterBesideInstaller();

// The converter's name for the entries, given the folder the installer lies
// in: `kestra` there, or a <prefix>/bin/kestra above that folder that is the
// same file.
[[nodiscard]] std::string converterNameFor(const std::string& programFolder);

}  // namespace tonvale::install::filemanager
