#include "install/filemanager/thunar_actions.h"

#include <cctype>
#include <vector>

#include "common/run_time_error.h"
#include "install/filemanager/command_text.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_file_store.h"
#include "install/filemanager/xml_scan.h"

namespace tonvale::install::filemanager {
namespace {

constexpr std::string_view emptyActionList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";

std::string patterns() {
  // Thunar compares patterns in the letter case given.
  std::string list;
  for (const std::string& extension : fileExtensions) {
    std::string upper = extension;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!list.empty()) list += ';';
    list += std::string("*.") + extension + ";*." + upper;
  }
  return list;
}

// In Thunar's own layout. <range> stays empty: "1-*" would hide the action.
// Thunar runs the command through /bin/sh -c and puts each selected path,
// quoted, in place of %F.
std::string converterAction(const std::string& kestraPath) {
  return "<action>\n"
         "\t<icon>" +
         xmlEscaped(entryIcon) + "</icon>\n\t<name>" + xmlEscaped(entryLabel) +
         "</name>\n\t<submenu></submenu>\n\t<unique-id>" + thunarUniqueId +
         "</unique-id>\n\t<command>" + xmlEscaped(percentEscaped(shellQuoted(kestraPath))) +
         " %F</command>\n\t<description>" + xmlEscaped(entryTooltip) +
         "</description>\n\t<range></range>\n\t<patterns>" + patterns() +
         "</patterns>\n\t<audio-files/>\n\t<video-files/>\n\t<other-files/>\n</action>\n";
}

XmlElement actionList(std::string_view document) {
  XmlScan scan = scanXml(document);
  if (!scan.root) {
    throw RunTimeError(error_number::pathFileAccess,
                       "Thunar's custom actions file is not well-formed XML (line " +
                           std::to_string(scan.problemLine) + ": " + scan.problem +
                           "). It was left as it is; correct it in Thunar's \"Configure custom "
                           "actions\" or remove it, then run the setup again.");
  }
  if (scan.root->name != "actions") {
    throw RunTimeError(error_number::pathFileAccess,
                       "Thunar's custom actions file holds <" + scan.root->name +
                           "> instead of a list of <actions>. It was left as it is.");
  }
  return std::move(*scan.root);
}

std::vector<const XmlElement*> ourActions(std::string_view document, const XmlElement& list) {
  std::vector<const XmlElement*> ours;
  for (const XmlElement& action : list.children) {
    if (action.name != "action") continue;
    for (const XmlElement& field : action.children) {
      if (field.name != "unique-id") continue;
      std::string id = elementText(document, field);
      const auto first = id.find_first_not_of(" \t\r\n");
      const auto last = id.find_last_not_of(" \t\r\n");
      id = first == std::string::npos ? "" : id.substr(first, last - first + 1);
      if (id == thunarUniqueId) {
        ours.push_back(&action);
        break;  // an action is cut once, however many ids it carries
      }
    }
  }
  return ours;
}

}  // namespace

std::string withoutConverterAction(std::string_view document) {
  const XmlElement list = actionList(document);
  std::string result(document);
  const std::vector<const XmlElement*> ours = ourActions(document, list);
  // Back to front, so the earlier offsets stay right.
  for (auto it = ours.rbegin(); it != ours.rend(); ++it) {
    std::size_t end = (*it)->end;
    if (end < result.size() && result[end] == '\n') ++end;
    result.erase((*it)->begin, end - (*it)->begin);
  }
  return result;
}

std::string withConverterAction(std::string_view document, const std::string& kestraPath) {
  std::string result = withoutConverterAction(document);
  const XmlElement list = actionList(result);
  const std::string action = converterAction(kestraPath);
  if (list.contentBegin == list.end) {  // <actions/>
    result.replace(list.begin, list.end - list.begin, "<actions>\n" + action + "</actions>");
  } else {
    result.insert(list.contentEnd, action);
  }
  // What goes back to Thunar must parse and hold our action once.
  const XmlElement written = actionList(result);
  if (ourActions(result, written).size() != 1) {
    throw RunTimeError(error_number::pathFileAccess,
                       "The action could not be added to Thunar's custom actions file.");
  }
  return result;
}

std::string thunarActionsPath(const EntryFolders& folders) {
  return folders.configHome + "/Thunar/uca.xml";
}

std::string thunarStartingDocument(const EntryFolders& folders) {
  for (const std::string& dir : folders.configDirs) {
    if (auto text = readEntryFile(dir + "/Thunar/uca.xml")) return *text;
  }
  return std::string(emptyActionList);
}

namespace {

// The edited text; a document that cannot be edited is named in the failure.
template <typename Edit>
std::string editedText(const std::string& path, Edit edit) {
  try {
    return edit();
  } catch (const RunTimeError& error) {
    throw RunTimeError(error.number(), path + ": " + error.description());
  }
}

}  // namespace

bool installThunarAction(const EntryContext& context) {
  const std::string path = thunarActionsPath(context.folders);
  const std::optional<std::string> current = readEntryFile(path);
  const std::string before = current.value_or(thunarStartingDocument(context.folders));
  const std::string after =
      editedText(path, [&] { return withConverterAction(before, context.kestraPath); });
  if (current && after == *current) return false;
  replaceEntryFile(path, after);
  return true;
}

bool removeThunarAction(const EntryFolders& folders) {
  const std::string path = thunarActionsPath(folders);
  const std::optional<std::string> current = readEntryFile(path);
  if (!current) return false;
  const std::string after = editedText(path, [&] { return withoutConverterAction(*current); });
  if (after == *current) return false;
  if (after == thunarStartingDocument(folders)) {
    deleteFile(path);
  } else {
    replaceEntryFile(path, after);
  }
  return true;
}

}  // namespace tonvale::install::filemanager
