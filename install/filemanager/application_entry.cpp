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
  std::string mimeTypeList;
  for (const std::string& type : mimeTypes) mimeTypeList += std::string(type) + ";";
  return {applicationsFolder(context.folders) + "/" + applicationId + ".desktop",
          markerComment("#") + "[Desktop Entry]\n" + "Type=Application\n" +
              "Name=Tonvale Converter\n" + "GenericName=Audio Converter\n" +
              "Comment=Convert WAV to MP3 and MPEG audio to WAV\n" + "Icon=" + entryIcon + "\n" +
              "Exec=" + desktopExecArgument(context.kestraPath) + " %F\n" + "Terminal=false\n" +
              "Categories=AudioVideo;Audio;\n" + "MimeType=" + mimeTypeList + "\n",
          false};
}

}  // namespace tonvale::install::filemanager
