#include "install/filemanager/attach_entries.h"

#include <filesystem>

#include "common/run_time_error.h"
#include "install/installer_identity.h"

namespace tonvale::install::filemanager {

namespace {

void tell(InstallerSwitch chosen, const EntryReport& report, InstallerDesktop& desktop) {
  for (const std::string& note : report.notes) desktop.terminalLine(note);
  std::string problems;
  for (const std::string& problem : report.problems) {
    desktop.terminalLine(problem);
    problems += (problems.empty() ? "" : "\n") + problem;
  }
  if (chosen == InstallerSwitch::install && !problems.empty()) {
    desktop.messageBox(problems, programTitle);
  }
}

}  // namespace

void attachEntries(InstallerSwitch chosen, const EntryContext& context, const ToolRunner& runTool,
                   InstallerDesktop& desktop) {
  if (chosen == InstallerSwitch::install) tell(chosen, installEntries(context, runTool), desktop);
  if (chosen == InstallerSwitch::uninstall) {
    tell(chosen, removeEntries(context.folders, runTool), desktop);
  }
}

void attachEntriesForThisUser(InstallerSwitch chosen, InstallerDesktop& desktop) {
  if (chosen == InstallerSwitch::none) return;
  EntryContext context;
  try {
    context = {entryFoldersFromEnvironment(), converterBesideInstaller(),
               nautilusPythonInstalled()};
  } catch (const RunTimeError& error) {
    EntryReport report;
    report.problems.push_back("Error " + std::to_string(error.number()) + ": " +
                              error.description());
    tell(chosen, report, desktop);
    return;
  }
  attachEntries(chosen, context, runTool, desktop);
}

std::string converterBesideInstaller() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (self.parent_path() / "kestra").string();
}

}  // namespace tonvale::install::filemanager
