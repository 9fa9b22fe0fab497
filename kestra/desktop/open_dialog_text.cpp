/*
 * Turns the filter text the program gives the open dialog into filter entries, and turns the files
 * the person picks back into the one string the program reads. Both directions follow the formats
 * described in the header.
 */
#include "kestra/desktop/open_dialog_text.h"

namespace tonvale::desktop {
namespace {

// Splits on every separator, so empty pieces survive: "*.wav;*.mp1;" gives "*.wav", "*.mp1" and a
// final "". Callers skip the empty pieces.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    // On the last piece end is npos, and substr(start, npos) takes the rest of the text.
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The patterns a description lists in parentheses, as a desktop's dialog
// writes them: "(*.wav;*.mp1;)" becomes "(*.wav *.mp1)", without the empty
// pattern after the last ";".
std::string tidyDescription(const std::string& description) {
  const std::size_t open = description.rfind('(');
  const std::size_t close = description.rfind(')');
  // With no parentheses, or a ")" before the last "(", the description is kept exactly as written.
  if (open == std::string::npos || close == std::string::npos || close < open) return description;
  std::string patterns;
  for (const std::string& pattern :
       split(std::string_view(description).substr(open + 1, close - open - 1), ';')) {
    if (pattern.empty()) continue;
    if (!patterns.empty()) patterns += ' ';
    patterns += pattern;
  }
  return description.substr(0, open + 1) + patterns + description.substr(close);
}

}  // namespace

std::vector<FileFilter> parseDialogFilter(std::string_view filter) {
  const std::vector<std::string> fields = split(filter, '|');
  std::vector<FileFilter> entries;
  // Fields come in pairs. The final "|" of "Audio|*.wav|" leaves an odd empty third field, and the
  // i + 1 bound skips it.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    FileFilter entry{tidyDescription(fields[i]), {}};
    for (std::string& pattern : split(fields[i + 1], ';')) {
      if (!pattern.empty()) entry.patterns.push_back(std::move(pattern));
    }
    if (!entry.description.empty() && !entry.patterns.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

std::string selectionToDialogText(const std::vector<std::string>& paths) {
  if (paths.empty()) return {};
  if (paths.size() == 1) return paths.front();
  const std::string& first = paths.front();
  const std::size_t slash = first.rfind('/');
  // A file in the root keeps the root as its folder.
  std::string text = slash == 0 ? std::string("/") : first.substr(0, slash);
  for (const std::string& path : paths) {
    text += '\0';
    text += path.substr(path.rfind('/') + 1);
  }
  return text;
}

}  // namespace tonvale::desktop
