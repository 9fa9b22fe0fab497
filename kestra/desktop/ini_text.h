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

// Small readers of values in such files; nothing when the text is not one.
[[nodiscard]] std::optional<int> iniInteger(const std::string& text);
[[nodiscard]] bool isIniColour(const std::string& text);

}  // namespace tonvale::desktop
