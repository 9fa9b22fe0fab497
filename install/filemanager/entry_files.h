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
  // False where this user gets no such file: the file manager reads another
  // form of ours that is preferred, or a package already provides the entry
  // in a shared folder. A copy of ours found there is removed, so that each
  // file manager shows the entry once.
  bool wanted = true;
};

// Every form of each file manager's entry, one source file each, with the
// forms this user gets marked wanted. The places do not depend on the
// converter's path, so removal uses them as well.
[[nodiscard]] std::vector<EntryFile> nautilusEntryFiles(const EntryContext& context);
[[nodiscard]] std::vector<EntryFile> dolphinEntryFiles(const EntryContext& context);
[[nodiscard]] std::vector<EntryFile> nemoEntryFiles(const EntryContext& context);
[[nodiscard]] std::vector<EntryFile> cajaEntryFiles(const EntryContext& context);

// Thunar's "Send To" entry: the form a shared folder can hold (a user gets
// a custom action in Thunar's actions file instead, see thunar_actions.h).
[[nodiscard]] EntryFile thunarSendToFile(const EntryContext& context);

// Where Thunar's "Send To" entry lies below share/; a user's custom action
// is not written while a shared folder holds it.
[[nodiscard]] std::string thunarSendToPath();

// The MIME package that makes *.mp1 audio/mpeg, and the folder whose
// database must be rebuilt after it changed.
[[nodiscard]] EntryFile mimePackageFile(const EntryFolders& folders);
[[nodiscard]] std::string mimeDatabaseFolder(const EntryFolders& folders);

// The converter's application entry ("Open With"), and its folder. Not
// wanted where a shared folder holds the package's, which it must not hide.
[[nodiscard]] EntryFile applicationEntryFile(const EntryContext& context);
[[nodiscard]] std::string applicationsFolder(const EntryFolders& folders);

// What a package installs below `shareFolder` (its share/): the entries of
// the file managers that read a shared folder and the MIME package, each
// starting `kestraPath`.
[[nodiscard]] std::vector<EntryFile> sharedEntryFiles(const std::string& kestraPath,
                                                      const std::string& shareFolder);

// The comment line every written file starts with (after "#!" where there is
// one), in the file's own comment syntax.
[[nodiscard]] std::string markerComment(const std::string& commentStart);

// A script for file managers that export the selection as absolute paths,
// one a line, in the named environment variable (Nautilus, Caja).
[[nodiscard]] std::string selectionScript(const std::string& kestraPath,
                                          const std::string& selectionVariable);

}  // namespace tonvale::install::filemanager
