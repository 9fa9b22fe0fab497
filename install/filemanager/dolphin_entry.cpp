// Dolphin: a service menu, in the folder of KDE Frameworks 5.85 and later
// (which wants it executable) and in the older one; a Dolphin that reads both
// shows it once, since the base names are equal.
#include <string>

#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {
namespace {

std::string mimeTypeList() {
  std::string list;
  for (const std::string& type : mimeTypes) list += std::string(type) + ";";
  return list;
}

std::string serviceMenu(const std::string& kestraPath) {
  return markerComment("#") + "[Desktop Entry]\n" + "Type=Service\n" +
         "ServiceTypes=KonqPopupMenu/Plugin\n" + "MimeType=" + mimeTypeList() + "\n" +
         "Actions=tonvaleConvert;\n" + "X-KDE-Priority=TopLevel\n" + "\n" +
         "[Desktop Action tonvaleConvert]\n" + "Name=" + entryLabel + "\n" + "Icon=" + entryIcon +
         "\n" + "Exec=" + desktopExecArgument(kestraPath) + " %F\n";
}

}  // namespace

std::vector<EntryFile> dolphinEntryFiles(const EntryContext& context) {
  const std::string name = std::string("/") + entryFileBase + ".desktop";
  const std::string text = serviceMenu(context.kestraPath);
  return {{context.folders.dataHome + "/kio/servicemenus" + name, text, true},
          {context.folders.dataHome + "/kservices5/ServiceMenus" + name, text, false}};
}

}  // namespace tonvale::install::filemanager
