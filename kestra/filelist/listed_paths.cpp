#include "kestra/filelist/listed_paths.h"

namespace tonvale {

ListedPaths appendIntake(FileList& list, const Intake& intake) {
  ListedPaths listed;
  for (const std::string& path : intake.paths) {
    if (list.contains(path)) continue;
    if (listed.refused > 0 || !list.append(path)) {
      ++listed.refused;
      continue;
    }
    ++listed.added;
  }
  listed.note = intake.skippedNote();
  return listed;
}

std::string listFullText() {
  return "The file list is full: it holds at most " + std::to_string(FileList::capacity) +
         " files. The remaining files were not added.";
}

}  // namespace tonvale
