// Caja: a script (Caja reads them from its configuration folder), and a
// caja-actions action that shows only for our kinds of file.
#include <string>

#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {
namespace {

std::string basenamePatterns() {
  std::string patterns;
  for (const std::string& extension : fileExtensions)
    patterns += "*." + std::string(extension) + ";";
  return patterns;
}

std::string actionFile(const std::string& kestraPath) {
  return markerComment("#") + "[Desktop Entry]\n" + "Type=Action\n" + "Name=" + entryLabel + "\n" +
         "Tooltip=" + entryTooltip + "\n" + "Icon=" + entryIcon + "\n" + "Profiles=convert;\n" +
         "\n" + "[X-Action-Profile convert]\n" + "Name=" + entryLabel + "\n" +
         "Exec=" + desktopExecArgument(kestraPath) + " %F\n" + "Basenames=" + basenamePatterns() +
         "\n" + "Matchcase=false\n" + "SelectionCount=>0\n";
}

}  // namespace

std::vector<EntryFile> cajaEntryFiles(const EntryContext& context) {
  return {{context.folders.configHome + "/caja/scripts/" + entryLabel,
           selectionScript(context.kestraPath, "CAJA_SCRIPT_SELECTED_FILE_PATHS"), true},
          {context.folders.dataHome + "/file-manager/actions/" + entryFileBase + ".desktop",
           actionFile(context.kestraPath), false}};
}

}  // namespace tonvale::install::filemanager
