/*
 * Ties each stored setting name to its field in Settings and supplies the values a first start
 * uses. It also has the helpers that keep range-bound values valid. The settings store walks
 * settingsTable() in order. It starts from defaultSettings() and calls bringIntoRange after it
 * assigns each stored text. The ReplayGain lookup and naming functions round-trip, because
 * replayGainModeNamed compares the text with replayGainModeName of each mode.
 */
#include "kestra/settings/settings_table.h"

#include <algorithm>

#include "common/text_case.h"
#include "common/user_folders.h"

namespace tonvale {

// When user_folders::music() gives an empty text, the folder is "/".
std::string defaultOutputFolder() {
  const std::string music = user_folders::music();
  return music.empty() ? std::string("/") : music;
}

const std::array<SettingDefinition, settingCount>& settingsTable() {
  // The table is built once, on the first call. Its order is the read and write order and the
  // index into the store's per-setting arrays. Adding an entry past settingCount does not compile.
  static const std::array<SettingDefinition, settingCount> table{{
      {"mainDecodeInSameFolder", &Settings::mainDecodeInSameFolder},
      {"mainDecodePath", &Settings::mainDecodePath},
      {"wavDecodeToCD", &Settings::wavDecodeToCD},
      {"wavNormalize", &Settings::wavNormalize},
      {"wavNormalizeValue", &Settings::wavNormalizeValue},
      {"mp3PresetType", &Settings::mp3PresetType},
      {"mp3SamplingFreq", &Settings::mp3SamplingFreq},
      {"mp3ChannelMode", &Settings::mp3ChannelMode},
      {"mp3Encoderquality", &Settings::mp3Encoderquality},
      {"mp3BitRateQuality", &Settings::mp3BitRateQuality},
      {"loudnessNormalize", &Settings::loudnessNormalize},
      {"loudnessTarget", &Settings::loudnessTarget},
      {"mp3ReplayGain", &Settings::mp3ReplayGain},
  }};
  return table;
}

Settings defaultSettings() {
  Settings settings;
  // This is the only default that depends on the user, so it cannot be a member initializer of
  // Settings.
  settings.mainDecodePath = defaultOutputFolder();
  return settings;
}

std::int16_t clampedLoudnessTarget(std::int16_t lufs) {
  // For example, −40 becomes −31, 0 becomes −5, and −16 stays.
  return std::clamp(lufs, lowestLoudnessTarget, highestLoudnessTarget);
}

std::optional<ReplayGainMode> replayGainModeNamed(std::string_view text) {
  for (const ReplayGainMode mode :
       {ReplayGainMode::off, ReplayGainMode::track, ReplayGainMode::album})
    if (equalsIgnoringAsciiCase(text, replayGainModeName(mode))) return mode;
  return std::nullopt;
}

std::string_view replayGainModeName(ReplayGainMode mode) {
  switch (mode) {
    case ReplayGainMode::track:
      return "track";
    case ReplayGainMode::album:
      return "album";
    case ReplayGainMode::off:
      // The off case leaves the switch, so the return below also covers any value outside the
      // enum.
      break;
  }
  return "off";
}

void bringIntoRange(Settings& settings) {
  settings.loudnessTarget = clampedLoudnessTarget(settings.loudnessTarget);
  // For example, "ALBUM" finds album and is stored as "album". "loud" finds nothing, falls back to
  // off and becomes "off".
  settings.mp3ReplayGain = std::string(replayGainModeName(
      replayGainModeNamed(settings.mp3ReplayGain).value_or(ReplayGainMode::off)));
}

}  // namespace tonvale
