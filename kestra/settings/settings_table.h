#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "kestra/settings/settings.h"

namespace tonvale {

// One setting: its stored name (the registry value's name), the field that
// holds it in memory (whose type is the setting's type) and its default text.
struct SettingDefinition {
  std::string_view name;
  std::variant<bool Settings::*, std::int16_t Settings::*, std::string Settings::*> field;
  std::string defaultText;
};

inline constexpr std::size_t settingCount = 10;

// All settings in the order they are read and written.
[[nodiscard]] const std::array<SettingDefinition, settingCount>& settingsTable();

// The default output folder: the user's Music folder, else the home folder.
[[nodiscard]] std::string defaultOutputFolder();

}  // namespace tonvale
