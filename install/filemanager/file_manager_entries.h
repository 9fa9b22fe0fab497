#pragma once

#include <functional>
#include <string>
#include <vector>

#include "install/filemanager/entry_context.h"

namespace tonvale::install::filemanager {

// Runs a helper program with these arguments (no shell); false when it could
// not be started or did not succeed.
using ToolRunner = std::function<bool(const std::vector<std::string>& arguments)>;

// Runs the program found on the PATH, its output discarded.
[[nodiscard]] bool runTool(const std::vector<std::string>& arguments);

// What an installation or removal has to tell the user: notes (what to do
// for a change to show) and problems ("Error N: ..."), one line each.
struct EntryReport {
  std::vector<std::string> notes;
  std::vector<std::string> problems;
};

// Writes every file manager's entry, the MIME package and the application
// entry, and rebuilds the user's MIME and desktop databases. A file manager
// whose entry fails does not stop the others.
[[nodiscard]] EntryReport installEntries(const EntryContext& context, const ToolRunner& runTool);

// Removes exactly what installEntries wrote.
[[nodiscard]] EntryReport removeEntries(const EntryFolders& folders, const ToolRunner& runTool);

// The text shown when Thunar's actions file changed.
inline constexpr const char* thunarRestartNote =
    "Thunar reads its custom actions only when it starts: if it is running, quit it with "
    "\"thunar -q\" and open it again to see the change.";

}  // namespace tonvale::install::filemanager
