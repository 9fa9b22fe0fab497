#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "kestra/settings/settings.h"

namespace tonvale {

// One setting: its stored name (the registry value's name) and the field that
// holds it in memory (whose type is the setting's type).
struct SettingDefinition {
  std::string_view name;
  std::variant<bool Settings::*, std::int16_t Settings::*, std::string Settings::*> field;
};

inline constexpr std::size_t settingCount = 13;

// All settings in the order they are read and written.
[[nodiscard]] const std::array<SettingDefinition, settingCount>& settingsTable();

// The default output folder: the user's Music folder, else the home folder.
[[nodiscard]] std::string defaultOutputFolder();

// What a setting that is not stored (or not readable) is: the defaults of
// Settings, with the output folder of this user.
[[nodiscard]] Settings defaultSettings();

// A loudness target brought into lowestLoudnessTarget..highestLoudnessTarget.
[[nodiscard]] std::int16_t clampedLoudnessTarget(std::int16_t lufs);

// The ReplayGain choice a text names, in any letter case; nothing for any
// other text.
[[nodiscard]] std::optional<ReplayGainMode> replayGainModeNamed(std::string_view text);
[[nodiscard]] std::string_view replayGainModeName(ReplayGainMode mode);

// The settings with the values that have a range brought into it: the
// loudness target clamped, a ReplayGain choice that names none "off", in the
// letter case stored.
void bringIntoRange(Settings& settings);

}  // namespace tonvale
