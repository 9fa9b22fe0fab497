// Caja: with caja-actions an action that shows only for our kinds of file
// and hands every path over whole; without it a script (Caja reads them from
// its configuration folder), shown for every file.
#include <string>

#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {
namespace {

const std::string actionFile = std::string("file-manager/actions/") + entryFileBase + ".desktop";

std::string actionText(const std::string& kestraPath) {
  // TryExec hides the action once the converter has gone.
  return markerComment("#") + "[Desktop Entry]\n" + "Type=Action\n" + "Name=" + entryLabel + "\n" +
         "Tooltip=" + entryTooltip + "\n" + "Icon=" + entryIcon + "\n" + "Profiles=convert;\n" +
         "\n" + "[X-Action-Profile convert]\n" + "Name=" + entryLabel + "\n" +
         "Exec=" + desktopExecArgument(kestraPath) + " %F\n" +
         "TryExec=" + keyFileValue(kestraPath) + "\n" +
         "Basenames=" + listText(fileExtensions, "*.", ";") + "\n" + "Matchcase=false\n" +
         "SelectionCount=>0\n";
}

}  // namespace

std::vector<EntryFile> cajaEntryFiles(const EntryContext& context) {
  const bool actions = context.cajaActions;
  return {{context.folders.configHome + "/caja/scripts/" + entryLabel,
           selectionScript(context.kestraPath, "CAJA_SCRIPT_SELECTED_FILE_PATHS"), true, !actions},
          {context.folders.dataHome + "/" + actionFile, actionText(context.kestraPath), false,
           actions && !sharedFolderHolds(context.folders, actionFile)}};
}

}  // namespace tonvale::install::filemanager
