#pragma once

#include <string>
#include <string_view>

#include "install/filemanager/entry_context.h"

namespace tonvale::install::filemanager {

// Thunar keeps every custom action, the user's own and ours, in one file.
// These edit its text: only <action> elements whose <unique-id> is ours are
// cut out, ours is added before </actions>, and every other byte stays.

// The document with exactly one action of ours, running the converter at
// kestraPath; with madeFile, the action says that the installer made the
// whole file. Throws RunTimeError when the text is not well-formed XML or
// its root is not <actions>.
[[nodiscard]] std::string withConverterAction(std::string_view document,
                                              const std::string& kestraPath, bool madeFile = false);

// The document without our action; unchanged when it has none. Taking out
// what withConverterAction added gives back the bytes it started from, an
// empty <actions/> included.
[[nodiscard]] std::string withoutConverterAction(std::string_view document);

// ~/.config/Thunar/uca.xml.
[[nodiscard]] std::string thunarActionsPath(const EntryFolders& folders);

// What a user without an actions file of their own sees: the first system
// copy in XDG_CONFIG_DIRS (Thunar reads the first file it finds), or an empty
// list.
[[nodiscard]] std::string thunarStartingDocument(const EntryFolders& folders);

// Adds our action to the user's file (made from the starting document when
// there is none yet); false when it already held it as it should be. A link
// is written through; a read-only file, a link to nothing and a file that is
// not well-formed are left as they are (RunTimeError).
bool installThunarAction(const EntryContext& context);

// Takes our action out again; a file that install made and that then holds
// only the starting document is removed, as it was not there before. False
// when there was nothing to take out.
bool removeThunarAction(const EntryFolders& folders);

}  // namespace tonvale::install::filemanager
