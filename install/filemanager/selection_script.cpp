#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {

std::string markerComment(const std::string& commentStart) {
  return commentStart + " " + entryMarker +
         ": \"Convert to ....\" of Tonvale Converter (in a user's folders install -i writes "
         "it and install -u removes it).\n";
}

std::string selectionScript(const std::string& kestraPath, const std::string& selectionVariable) {
  // Splitting at newlines only, with globbing off, keeps blanks, quotes and
  // any other character of a name; each path becomes one argument.
  return "#!/bin/sh\n" + markerComment("#") +
         "set -f\n"
         "IFS='\n"
         "'\n"
         "exec " +
         shellQuoted(kestraPath) + " $" + selectionVariable + "\n";
}

}  // namespace tonvale::install::filemanager
