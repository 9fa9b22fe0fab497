#pragma once

#include <string>
#include <vector>

#include "install/filemanager/entry_context.h"

namespace tonvale::install::filemanager {

// One file that a file manager reads, as the installer writes it.
struct EntryFile {
  std::string path;
  std::string text;
  bool executable = false;
};

// The files each file manager needs, one source file each. They all name the
// same places whatever the converter's path, so removal uses them as well.
[[nodiscard]] std::vector<EntryFile> nautilusEntryFiles(const EntryContext& context);
[[nodiscard]] std::vector<EntryFile> dolphinEntryFiles(const EntryContext& context);
[[nodiscard]] std::vector<EntryFile> nemoEntryFiles(const EntryContext& context);
[[nodiscard]] std::vector<EntryFile> cajaEntryFiles(const EntryContext& context);

// The MIME package that makes *.mp1 audio/mpeg, and the folder whose
// database must be rebuilt after it changed.
[[nodiscard]] EntryFile mimePackageFile(const EntryFolders& folders);
[[nodiscard]] std::string mimeDatabaseFolder(const EntryFolders& folders);

// The converter's application entry ("Open With"), and its folder.
[[nodiscard]] EntryFile applicationEntryFile(const EntryContext& context);
[[nodiscard]] std::string applicationsFolder(const EntryFolders& folders);

// The comment line every written file starts with (after "#!" where there is
// one), in the file's own comment syntax.
[[nodiscard]] std::string markerComment(const std::string& commentStart);

// A script for file managers that export the selection as absolute paths,
// one a line, in the named environment variable (Nautilus, Caja).
[[nodiscard]] std::string selectionScript(const std::string& kestraPath,
                                          const std::string& selectionVariable);

}  // namespace tonvale::install::filemanager
