#include "install/filemanager/thunar_actions.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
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

// Carried inside our action when install -i made the whole file, so that
// install -u removes the file again rather than leave one the user never
// had. Thunar drops comments when it saves the file; a file it saved is the
// user's then, and stays.
constexpr std::string_view madeTheFile =
    "\t<!-- tonvale-convert-entry: install -i made this file -->\n";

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
std::string converterAction(const std::string& kestraPath, bool madeFile) {
  return "<action>\n" + std::string(madeFile ? madeTheFile : "") + "\t<icon>" +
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

// The start tag of an element written <actions/>, as <actions>, and back.
std::string openedTag(std::string_view emptyElement) {
  return std::string(emptyElement.substr(0, emptyElement.size() - 2)) + ">";
}
std::string closedTag(std::string_view startTag) {
  return std::string(startTag.substr(0, startTag.size() - 1)) + "/>";
}

bool madeByUs(std::string_view document) {
  const XmlElement list = actionList(document);
  for (const XmlElement* action : ourActions(document, list)) {
    if (document.substr(action->begin, action->end - action->begin).find(madeTheFile) !=
        std::string_view::npos) {
      return true;
    }
  }
  return false;
}

std::string insertedConverterAction(std::string_view document, const std::string& kestraPath,
                                    bool madeFile) {
  std::string result(document);
  const XmlElement list = actionList(result);
  std::string action = converterAction(kestraPath, madeFile);
  if (list.contentBegin == list.end) {
    // <actions/> opens around our action alone, so that taking it out can
    // tell the list was empty and close it again.
    action.pop_back();  // the newline
    const std::string emptyElement = result.substr(list.begin, list.end - list.begin);
    result.replace(list.begin, list.end - list.begin,
                   openedTag(emptyElement) + action + "</" + list.name + ">");
  } else {
    result.insert(list.contentEnd, action);
  }
  return result;
}

}  // namespace

std::string withoutConverterAction(std::string_view document) {
  const XmlElement list = actionList(document);
  std::string result(document);
  const std::vector<const XmlElement*> ours = ourActions(document, list);
  if (ours.size() == 1 && ours[0]->begin == list.contentBegin && ours[0]->end == list.contentEnd) {
    // What insertedConverterAction made of <actions/>.
    return result.replace(list.begin, list.end - list.begin,
                          closedTag(document.substr(list.begin, list.contentBegin - list.begin)));
  }
  // Back to front, so the earlier offsets stay right.
  for (auto it = ours.rbegin(); it != ours.rend(); ++it) {
    std::size_t end = (*it)->end;
    if (end < result.size() && result[end] == '\n') ++end;
    result.erase((*it)->begin, end - (*it)->begin);
  }
  return result;
}

std::string withConverterAction(std::string_view document, const std::string& kestraPath,
                                bool madeFile) {
  const std::string result =
      insertedConverterAction(withoutConverterAction(document), kestraPath, madeFile);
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
auto editedText(const std::string& path, Edit edit) {
  try {
    return edit();
  } catch (const RunTimeError& error) {
    throw RunTimeError(error.number(), path + ": " + error.description());
  }
}

// Where the file's bytes really are: a link is written through, so that a
// file the user keeps elsewhere and links to stays theirs and linked.
std::string placeOf(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  if (error) {
    throw RunTimeError(error_number::pathFileAccess,
                       path + " is a link to a file that does not exist (" + error.message() +
                           "). It was left as it is; remove the link or make its file, then run "
                           "the setup again.");
  }
  return target.string();
}

// A file its owner made read-only is not rewritten behind their back.
void checkWritable(const std::string& path, const std::string& place) {
  struct stat status {};
  if (::stat(place.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0) {
    throw RunTimeError(error_number::permissionDenied,
                       path +
                           " is read-only, so it was left as it is. Make it writable "
                           "(chmod u+w) and run the setup again.");
  }
}

}  // namespace

bool installThunarAction(const EntryContext& context) {
  const std::string path = thunarActionsPath(context.folders);
  const std::string place = placeOf(path);
  const std::optional<std::string> current = readEntryFile(place);
  const bool madeFile = !current || editedText(path, [&] { return madeByUs(*current); });
  const std::string before = current.value_or(thunarStartingDocument(context.folders));
  const std::string after =
      editedText(path, [&] { return withConverterAction(before, context.kestraPath, madeFile); });
  if (current && after == *current) return false;
  if (current) checkWritable(path, place);
  replaceEntryFile(place, after);
  return true;
}

bool removeThunarAction(const EntryFolders& folders) {
  const std::string path = thunarActionsPath(folders);
  const std::string place = placeOf(path);
  const std::optional<std::string> current = readEntryFile(place);
  if (!current) return false;
  const std::string after = editedText(path, [&] { return withoutConverterAction(*current); });
  if (after == *current) return false;
  checkWritable(path, place);
  if (place == path && madeByUs(*current) && after == thunarStartingDocument(folders)) {
    deleteFile(path);
  } else {
    replaceEntryFile(place, after);
  }
  return true;
}

}  // namespace tonvale::install::filemanager
