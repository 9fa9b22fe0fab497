// Nautilus: with python3-nautilus an extension whose item shows only when
// every selected file is one of our kinds and hands every path over whole;
// without it a script under "Scripts", shown for every file as Nautilus
// scripts are.
#include <string>

#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_files.h"

namespace tonvale::install::filemanager {
namespace {

// A Python bytes literal: printable ASCII as it is, everything else escaped,
// so that any path survives the trip unchanged.
std::string pythonBytesLiteral(const std::string& text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string literal = "b'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '\'') {
      literal += '\\';
      literal += c;
    } else if (byte >= 0x20 && byte < 0x7f) {
      literal += c;
    } else {
      literal += "\\x";
      literal += hex[byte >> 4];
      literal += hex[byte & 0xf];
    }
  }
  return literal + "'";
}

const std::string extensionFile =
    std::string("nautilus-python/extensions/") + entryFileBase + ".py";

std::string pythonExtension(const std::string& kestraPath) {
  return markerComment("#") +
         "import os\n"
         "\n"
         "from gi.repository import Gio, GObject, Nautilus\n"
         "\n"
         "KESTRA = os.fsdecode(" +
         pythonBytesLiteral(kestraPath) +
         ")\n"
         "EXTENSIONS = (" +
         listText(fileExtensions, "'.", "', ") + ")" +
         "\n"
         "\n"
         "\n"
         "def _local_path(info):\n"
         "    location = info.get_location()\n"
         "    return location.get_path() if location is not None else None\n"
         "\n"
         "\n"
         "class TonvaleConvertMenu(GObject.GObject, Nautilus.MenuProvider):\n"
         "    def get_file_items(self, files):\n"
         "        # Once the converter has gone, so has its entry.\n"
         "        if not os.access(KESTRA, os.X_OK):\n"
         "            return []\n"
         "        paths = [_local_path(info) for info in files]\n"
         "        if not paths or any(p is None or not p.lower().endswith(EXTENSIONS)\n"
         "                            for p in paths):\n"
         "            return []\n"
         "        item = Nautilus.MenuItem(name='TonvaleConvert::convert',\n"
         "                                 label='" +
         std::string(entryLabel) + "', tip='" + entryTooltip +
         "')\n"
         "        item.connect('activate', self._convert, paths)\n"
         "        return [item]\n"
         "\n"
         "    def _convert(self, _item, paths):\n"
         "        # One argument per file, no shell; Gio reaps the child.\n"
         "        Gio.Subprocess.new([KESTRA] + paths, Gio.SubprocessFlags.NONE)\n";
}

}  // namespace

std::vector<EntryFile> nautilusEntryFiles(const EntryContext& context) {
  const std::string& data = context.folders.dataHome;
  const bool python = context.nautilusPython;
  return {
      {data + "/nautilus/scripts/" + entryLabel,
       selectionScript(context.kestraPath, "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"), true, !python},
      {data + "/" + extensionFile, pythonExtension(context.kestraPath), false,
       python && !sharedFolderHolds(context.folders, extensionFile)}};
}

}  // namespace tonvale::install::filemanager
