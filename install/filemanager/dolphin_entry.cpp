// Dolphin: a service menu, in the folder of KDE Frameworks 5.85 and later
// (which wants it executable) and in the older one; a Dolphin that reads both
// shows it once, since the base names are equal, and a user's file hides a
// shared one of the same name.
#include <string>

#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {
namespace {

const std::string newerFolderFile = std::string("kio/servicemenus/") + entryFileBase + ".desktop";
const std::string olderFolderFile =
    std::string("kservices5/ServiceMenus/") + entryFileBase + ".desktop";

std::string serviceMenu(const std::string& kestraPath) {
  // TryExec hides the menu once the converter has gone.
  return markerComment("#") + "[Desktop Entry]\n" + "Type=Service\n" +
         "ServiceTypes=KonqPopupMenu/Plugin\n" + "MimeType=" + listText(mimeTypes, "", ";") + "\n" +
         "Actions=tonvaleConvert;\n" + "X-KDE-Priority=TopLevel\n" +
         "TryExec=" + keyFileValue(kestraPath) + "\n" + "\n" + "[Desktop Action tonvaleConvert]\n" +
         "Name=" + entryLabel + "\n" + "Icon=" + entryIcon + "\n" +
         "Exec=" + desktopExecArgument(kestraPath) + " %F\n";
}

}  // namespace

std::vector<EntryFile> dolphinEntryFiles(const EntryContext& context) {
  const std::string text = serviceMenu(context.kestraPath);
  const bool wanted = !sharedFolderHolds(context.folders, newerFolderFile);
  const std::string& data = context.folders.dataHome;
  return {{data + "/" + newerFolderFile, text, true, wanted},
          {data + "/" + olderFolderFile, text, false, wanted}};
}

}  // namespace tonvale::install::filemanager
