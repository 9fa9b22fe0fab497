#include "install/filemanager/attach_entries.h"

#include <filesystem>

#include "common/run_time_error.h"

namespace tonvale::install::filemanager {

namespace {

std::vector<std::string> tell(const EntryReport& report, InstallerDesktop& desktop) {
  for (const std::string& note : report.notes) desktop.terminalLine(note);
  for (const std::string& problem : report.problems) desktop.terminalLine(problem);
  return report.problems;
}

}  // namespace

std::vector<std::string> attachEntries(InstallerSwitch chosen, const EntryContext& context,
                                       const ToolRunner& runTool, InstallerDesktop& desktop) {
  if (chosen == InstallerSwitch::install) return tell(installEntries(context, runTool), desktop);
  if (chosen == InstallerSwitch::uninstall) {
    return tell(removeEntries(context.folders, runTool), desktop);
  }
  return {};
}

std::vector<std::string> attachEntriesForThisUser(InstallerSwitch chosen,
                                                  InstallerDesktop& desktop) {
  if (chosen == InstallerSwitch::none) return {};
  EntryContext context;
  try {
    context = {entryFoldersFromEnvironment(), converterBesideInstaller(), nautilusPythonInstalled(),
               cajaActionsInstalled()};
  } catch (const RunTimeError& error) {
    EntryReport report;
    report.problems.push_back("Error " + std::to_string(error.number()) + ": " +
                              error.description());
    return tell(report, desktop);
  }
  return attachEntries(chosen, context, runTool, desktop);
}

std::string converterNameFor(const std::string& programFolder) {
  namespace fs = std::filesystem;
  const fs::path beside = fs::path(programFolder) / "kestra";
  // A package's entries name <prefix>/bin/kestra, a link to the program in
  // <prefix>/lib/tonvale; the user's name the same, so that both kinds read
  // alike and either hides the other.
  std::error_code error;
  for (fs::path prefix = fs::path(programFolder).parent_path();
       prefix.has_relative_path() && prefix != prefix.parent_path();
       prefix = prefix.parent_path()) {
    const fs::path onPath = prefix / "bin" / "kestra";
    if (fs::equivalent(onPath, beside, error)) return onPath.string();
  }
  return beside.string();
}

std::string converterBesideInstaller() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return converterNameFor(self.parent_path().string());
}

}  // namespace tonvale::install::filemanager
