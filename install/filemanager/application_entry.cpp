// The converter's application entry: "Open With" in every file manager, and
// what `gio launch` and the desktop's MIME handling start.
#include <string>

#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {

std::string applicationsFolder(const EntryFolders& folders) {
  return folders.dataHome + "/applications";
}

EntryFile applicationEntryFile(const EntryContext& context) {
  const std::string file = std::string("applications/") + applicationId + ".desktop";
  // A package's entry (with its icon and TryExec) would be hidden by a
  // user's of the same id, whoever wrote it.
  const bool packaged = sharedFolderHolds(context.folders, file, false);
  return {context.folders.dataHome + "/" + file,
          markerComment("#") + "[Desktop Entry]\n" + "Type=Application\n" +
              "Name=Tonvale Converter\n" + "GenericName=Audio Converter\n" +
              "Comment=Convert WAV to MP3 and MPEG audio to WAV\n" + "Icon=" + entryIcon + "\n" +
              "Exec=" + desktopExecArgument(context.kestraPath) + " %F\n" +
              "TryExec=" + keyFileValue(context.kestraPath) + "\n" + "Terminal=false\n" +
              "Categories=AudioVideo;Audio;\n" + "MimeType=" + listText(mimeTypes, "", ";") + "\n",
          false, !packaged};
}

}  // namespace tonvale::install::filemanager
