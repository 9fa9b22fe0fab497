// Nautilus: a script under "Scripts" (shown for every file, as Nautilus
// scripts are), and with python3-nautilus an extension whose item shows only
// when every selected file is one of our kinds.
#include <string>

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

std::string extensionTuple() {
  std::string tuple = "(";
  for (const std::string& extension : fileExtensions)
    tuple += "'." + std::string(extension) + "', ";
  return tuple + ")";
}

std::string pythonExtension(const std::string& kestraPath) {
  return markerComment("#") +
         "import os\n"
         "\n"
         "from gi.repository import GLib, GObject, Nautilus\n"
         "\n"
         "KESTRA = os.fsdecode(" +
         pythonBytesLiteral(kestraPath) +
         ")\n"
         "EXTENSIONS = " +
         extensionTuple() +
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
         "        # One argument per file, no shell; GLib reaps the child.\n"
         "        GLib.spawn_async([KESTRA] + paths)\n";
}

}  // namespace

std::vector<EntryFile> nautilusEntryFiles(const EntryContext& context) {
  const std::string& data = context.folders.dataHome;
  std::vector<EntryFile> files{
      {data + "/nautilus/scripts/" + entryLabel,
       selectionScript(context.kestraPath, "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"), true}};
  if (context.nautilusPython) {
    files.push_back({data + "/nautilus-python/extensions/" + entryFileBase + ".py",
                     pythonExtension(context.kestraPath), false});
  }
  return files;
}

}  // namespace tonvale::install::filemanager
