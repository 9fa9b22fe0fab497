// Writes the shared variants of the entries, for a package: those of the
// file managers that read a shared data folder (Dolphin, Nemo, caja-actions,
// Thunar's "Send To", Nautilus's Python extensions) and the MIME package for
// *.mp1, all under SHARE_FOLDER as they go under <prefix>/share. Prints the
// path of each file, one a line.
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
  try {
    for (const EntryFile& file : sharedEntryFiles(argv[1], argv[2])) {
      (void)writeEntryFile(file);
      std::cout << file.path << "\n";
    }
  } catch (const tonvale::RunTimeError& error) {
    std::cerr << "write-system-entries: " << error.description() << "\n";
    return 1;
  }
  return 0;
}
