// Writes the system-wide variants of the entries, for a package: the file
// managers that read a shared data folder (Dolphin, Nemo, caja-actions) and
// the MIME package for *.mp1, all under SHARE_FOLDER as they go under
// <prefix>/share. Prints the path of each file, one a line.
#include <iostream>

#include "common/run_time_error.h"
#include "install/filemanager/entry_file_store.h"
#include "install/filemanager/entry_files.h"

int main(int argc, char** argv) {
  using namespace tonvale::install::filemanager;
  if (argc != 3) {
    std::cerr << "usage: write-system-entries KESTRA_PATH SHARE_FOLDER\n";
    return 2;
  }
  const EntryContext context{EntryFolders{argv[2], {}, {}}, argv[1], false};
  std::vector<EntryFile> files = dolphinEntryFiles(context);
  for (EntryFile& file : nemoEntryFiles(context)) files.push_back(std::move(file));
  // The caja script lives in each user's configuration; the action does not.
  files.push_back(cajaEntryFiles(context).back());
  files.push_back(mimePackageFile(context.folders));
  try {
    for (const EntryFile& file : files) {
      (void)writeEntryFile(file);
      std::cout << file.path << "\n";
    }
  } catch (const tonvale::RunTimeError& error) {
    std::cerr << "write-system-entries: " << error.description() << "\n";
    return 1;
  }
  return 0;
}
