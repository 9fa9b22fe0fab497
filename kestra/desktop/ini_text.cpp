/*
 * Reads one section of an INI-style file into a map of lower-cased keys, and checks values taken
 * from such a map. readIniSection scans line by line, tracking the current section name and
 * keeping only the key=value lines under the wanted one. The readIniInteger and readIniColour
 * helpers take optional keys from that map, leave the target alone when a key is absent, and
 * refuse text of the wrong kind or range.
 */
#include "kestra/desktop/ini_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>

#include "common/text_case.h"

namespace tonvale::desktop {
namespace {

// Strips spaces, tabs and carriage returns from both ends; all-blank text gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::optional<std::map<std::string, std::string>> readIniSection(const std::string& path,
                                                                 const std::string& section) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  const std::string wanted = asciiLowerCase(section);
  std::string current;
  // An empty section name matches the lines before any header, so it counts as found even in a
  // file with no headers.
  bool found = wanted.empty();
  std::map<std::string, std::string> keys;
  std::string line;
  while (std::getline(in, line)) {
    line = trimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = asciiLowerCase(trimmed(line.substr(1, line.size() - 2)));
      found = found || current == wanted;
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string::npos || current != wanted) continue;
    // Only the first '=' splits, so a value may itself hold '='; a repeated key keeps its last
    // value.
    keys[asciiLowerCase(trimmed(line.substr(0, equals)))] = trimmed(line.substr(equals + 1));
  }
  if (in.bad() || !found) return std::nullopt;
  return keys;
}

std::optional<int> iniInteger(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // A leading '+' or space, trailing text as in "12px", or a number beyond int gives nothing.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool isIniColour(const std::string& text) {
  return text.size() == 7 && text.front() == '#' &&
         std::all_of(text.begin() + 1, text.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool readIniInteger(const IniKeys& keys, const char* name, int low, int high, int& into) {
  const auto found = keys.find(name);
  if (found == keys.end()) return true;
  const std::optional<int> value = iniInteger(found->second);
  if (!value || *value < low || *value > high) return false;
  into = *value;
  return true;
}

bool readIniColour(const IniKeys& keys, const char* name, std::string& into) {
  const auto found = keys.find(name);
  if (found == keys.end()) return true;
  if (!isIniColour(found->second)) return false;
  into = found->second;
  return true;
}

}  // namespace tonvale::desktop
