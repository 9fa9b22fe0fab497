// shared-mime-info has no glob for *.mp1; without one such files are
// application/octet-stream and no file manager filter matches them.
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {

std::string mimeDatabaseFolder(const EntryFolders& folders) {
  return folders.dataHome + "/mime";
}

EntryFile mimePackageFile(const EntryFolders& folders) {
  std::string comment = markerComment("");
  comment.pop_back();  // the newline
  return {mimeDatabaseFolder(folders) + "/packages/" + entryFileBase + "-mp1.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--" + comment +
              " -->\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"audio/mpeg\">\n"
              "    <glob pattern=\"*.mp1\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n",
          false};
}

}  // namespace tonvale::install::filemanager
