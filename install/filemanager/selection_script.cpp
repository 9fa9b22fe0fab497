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
  // The variable holds the selected files as absolute paths, one a line;
  // the arguments hold their names whole, relative to the folder shown. A
  // name with a line break would split into two wrong paths, so such a
  // selection is refused. Splitting at newlines only, with globbing off,
  // keeps blanks, quotes and any other character of a name.
  return "#!/bin/sh\n" + markerComment("#") + "kestra=" + shellQuoted(kestraPath) +
         "\n"
         "tell() {\n"
         "  printf 'Convert to ....: %s\\n' \"$1\" >&2\n"
         "  if command -v notify-send >/dev/null 2>&1; then\n"
         "    notify-send -i " +
         entryIcon +
         " 'Convert to ....' \"$1\"\n"
         "  fi\n"
         "}\n"
         "# The converter has gone (its package was removed): so does this entry.\n"
         "if [ ! -x \"$kestra\" ]; then\n"
         "  tell \"Tonvale Converter is no longer installed at $kestra, so this entry has been "
         "removed.\"\n"
         "  rm -f -- \"$0\"\n"
         "  exit 1\n"
         "fi\n"
         "for name do\n"
         "  case $name in *'\n"
         "'*)\n"
         "    tell \"A file name with a line break cannot be handed over from here; nothing "
         "was converted. Rename the file, or add it in the converter's window.\"\n"
         "    exit 1 ;;\n"
         "  esac\n"
         "done\n"
         "set -f\n"
         "IFS='\n"
         "'\n"
         "exec \"$kestra\" $" +
         selectionVariable + "\n";
}

}  // namespace tonvale::install::filemanager
