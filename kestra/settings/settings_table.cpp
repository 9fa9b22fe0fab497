#include "kestra/settings/settings_table.h"

#include "common/user_folders.h"

namespace tonvale {

std::string defaultOutputFolder() {
  const std::string music = user_folders::music();
  return music.empty() ? std::string("/") : music;
}

const std::array<SettingDefinition, settingCount>& settingsTable() {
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
  }};
  return table;
}

Settings defaultSettings() {
  Settings settings;
  settings.mainDecodePath = defaultOutputFolder();
  return settings;
}

}  // namespace tonvale
