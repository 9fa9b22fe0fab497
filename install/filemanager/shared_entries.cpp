#include <string>
#include <vector>

#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {

std::vector<EntryFile> sharedEntryFiles(const std::string& kestraPath,
                                        const std::string& shareFolder) {
  // As a user's entries would be made with every optional part installed and
  // nothing shared yet; only what lies below share/ can go there (scripts
  // and Thunar's actions file are each user's own).
  const EntryContext context{EntryFolders{shareFolder, {}, {}, {}}, kestraPath, true, true};
  std::vector<EntryFile> candidates;
  for (auto* make : {&nautilusEntryFiles, &dolphinEntryFiles, &nemoEntryFiles, &cajaEntryFiles}) {
    for (EntryFile& file : make(context)) candidates.push_back(std::move(file));
  }
  candidates.push_back(thunarSendToFile(context));
  candidates.push_back(mimePackageFile(context.folders));
  std::vector<EntryFile> shared;
  for (EntryFile& file : candidates) {
    if (file.wanted && file.path.starts_with(shareFolder + "/")) shared.push_back(std::move(file));
  }
  return shared;
}

}  // namespace tonvale::install::filemanager
