// shared-mime-info has no glob for *.mp1; without one such files are
// application/octet-stream and no file manager filter matches them.
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {

std::string mimeDatabaseFolder(const EntryFolders& folders) {
  return folders.dataHome + "/mime";
}

EntryFile mimePackageFile(const EntryFolders& folders) {
  const std::string file = std::string("mime/packages/") + entryFileBase + "-mp1.xml";
  std::string comment = markerComment("");
  comment.pop_back();  // the newline
  return {folders.dataHome + "/" + file,
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--" + comment +
              " -->\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"audio/mpeg\">\n"
              "    <glob pattern=\"*.mp1\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n",
          false, !sharedFolderHolds(folders, file)};
}

}  // namespace tonvale::install::filemanager
