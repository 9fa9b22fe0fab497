// shared-mime-info has no glob for *.mp1 and no type for CAF, Wave64 and
// RF64 files; without one such files are application/octet-stream and no
// file manager filter matches them. The file keeps the name it had when it
// held only the MP1 glob, so that an older install's file is replaced.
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
              "  <mime-type type=\"audio/x-caf\">\n"
              "    <comment>Core Audio Format audio</comment>\n"
              "    <glob pattern=\"*.caf\"/>\n"
              "  </mime-type>\n"
              "  <mime-type type=\"audio/x-w64\">\n"
              "    <comment>Wave64 audio</comment>\n"
              "    <glob pattern=\"*.w64\"/>\n"
              "  </mime-type>\n"
              "  <mime-type type=\"audio/x-rf64\">\n"
              "    <comment>RF64 audio</comment>\n"
              "    <glob pattern=\"*.rf64\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n",
          false, !sharedFolderHolds(folders, file)};
}

}  // namespace tonvale::install::filemanager
