#pragma once

#include <map>
#include <optional>
#include <string>

namespace tonvale::desktop {

// The keys of one section of a small INI-style text ("; comment", "[Name]",
// "key = value"), keys lower-cased, section names compared in any letter
// case. Keys before the first section belong to the section "". Nothing when
// the file cannot be read or has no such section.
[[nodiscard]] std::optional<std::map<std::string, std::string>> readIniSection(
    const std::string& path, const std::string& section);

using IniKeys = std::map<std::string, std::string>;

// Small readers of values in such files; nothing when the text is not one.
[[nodiscard]] std::optional<int> iniInteger(const std::string& text);
[[nodiscard]] bool isIniColour(const std::string& text);

// Reads an optional key into `into`: true when the key is absent (`into`
// keeps its default) or holds a value of the kind and range asked for, false
// when it holds anything else.
[[nodiscard]] bool readIniInteger(const IniKeys& keys, const char* name, int low, int high,
                                  int& into);
[[nodiscard]] bool readIniColour(const IniKeys& keys, const char* name, std::string& into);

}  // namespace tonvale::desktop
