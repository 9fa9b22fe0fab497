#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kestra/desktop/person.h"

namespace tonvale::desktop {

// The filter text the program hands the open dialog, "description|patterns|"
// with patterns separated by ";", read as filter entries. A pattern list in
// the description's parentheses is shown with blanks between the patterns.
// A description without its patterns is dropped.
[[nodiscard]] std::vector<FileFilter> parseDialogFilter(std::string_view filter);

// The dialog's selection as the program expects it back: empty for none, the
// full path for one file, and for several the folder of the first followed by
// each file's name, all separated by NUL.
[[nodiscard]] std::string selectionToDialogText(const std::vector<std::string>& paths);

}  // namespace tonvale::desktop
