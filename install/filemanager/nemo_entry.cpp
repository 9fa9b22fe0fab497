// Nemo: an action, filtered by extension (Nemo compares the suffix in any
// letter case), for a selection of one or more files. Nemo shows a user's
// action beside a shared one of the same name, so a user gets none while a
// package provides it.
#include <string>

#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {
namespace {

const std::string actionFile = std::string("nemo/actions/") + entryFileBase + ".nemo_action";

std::string action(const std::string& kestraPath) {
  // Nemo reads the key file, puts the quoted paths in place of %F and splits
  // the command as a shell would, without running one. Dependencies hides
  // the action once the converter has gone.
  return markerComment("#") + "[Nemo Action]\n" + "Name=" + entryLabel + "\n" +
         "Comment=" + entryTooltip + "\n" +
         "Exec=" + keyFileValue(percentEscaped(shellQuoted(kestraPath))) + " %F\n" +
         "Icon-Name=" + entryIcon + "\n" + "Selection=notnone\n" +
         "Extensions=" + listText(fileExtensions, "", ";") + "\n" +
         "Dependencies=" + keyFileValue(kestraPath) + ";\n";
}

}  // namespace

std::vector<EntryFile> nemoEntryFiles(const EntryContext& context) {
  return {{context.folders.dataHome + "/" + actionFile, action(context.kestraPath), false,
           !sharedFolderHolds(context.folders, actionFile)}};
}

}  // namespace tonvale::install::filemanager
