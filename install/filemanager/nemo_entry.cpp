// Nemo: an action, filtered by extension (Nemo compares the suffix in any
// letter case), for a selection of one or more files.
#include <string>

#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {
namespace {

std::string extensionList() {
  std::string list;
  for (const std::string& extension : fileExtensions) list += std::string(extension) + ";";
  return list;
}

std::string action(const std::string& kestraPath) {
  // Nemo reads the key file, puts the quoted paths in place of %F and splits
  // the command as a shell would, without running one.
  return markerComment("#") + "[Nemo Action]\n" + "Name=" + entryLabel + "\n" +
         "Comment=" + entryTooltip + "\n" +
         "Exec=" + keyFileValue(percentEscaped(shellQuoted(kestraPath))) + " %F\n" +
         "Icon-Name=" + entryIcon + "\n" + "Selection=notnone\n" + "Extensions=" + extensionList() +
         "\n";
}

}  // namespace

std::vector<EntryFile> nemoEntryFiles(const EntryContext& context) {
  return {{context.folders.dataHome + "/nemo/actions/" + entryFileBase + ".nemo_action",
           action(context.kestraPath), false}};
}

}  // namespace tonvale::install::filemanager
