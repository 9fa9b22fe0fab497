// Thunar's "Send To" menu lists the desktop files of Thunar/sendto in every
// data folder, the shared ones included, for the files whose MIME types the
// entry names; GLib skips an entry whose TryExec program has gone.
#include <string>

#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {

std::string thunarSendToPath() {
  return std::string("Thunar/sendto/") + entryFileBase + ".desktop";
}

EntryFile thunarSendToFile(const EntryContext& context) {
  return {context.folders.dataHome + "/" + thunarSendToPath(),
          markerComment("#") + "[Desktop Entry]\n" + "Type=Application\n" + "Name=" + entryLabel +
              "\n" + "Comment=" + entryTooltip + "\n" + "Icon=" + entryIcon + "\n" +
              "Exec=" + desktopExecArgument(context.kestraPath) + " %F\n" +
              "TryExec=" + keyFileValue(context.kestraPath) + "\n" +
              "MimeType=" + listText(mimeTypes, "", ";") + "\n",
          false};
}

}  // namespace tonvale::install::filemanager
