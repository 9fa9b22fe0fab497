#include "kestra/settings/settings_table.h"

#include "common/user_folders.h"

namespace tonvale {

std::string defaultOutputFolder() {
  const std::string music = user_folders::music();
  return music.empty() ? std::string("/") : music;
}

const std::array<SettingDefinition, settingCount>& settingsTable() {
  static const std::array<SettingDefinition, settingCount> table{{
      {"mainDecodeInSameFolder", &Settings::mainDecodeInSameFolder, "True"},
      {"mainDecodePath", &Settings::mainDecodePath, defaultOutputFolder()},
      // A first start keeps the source's format and level and encodes at
      // LAME's own quality: files change only once the user asks for it.
      {"wavDecodeToCD", &Settings::wavDecodeToCD, "False"},
      {"wavNormalize", &Settings::wavNormalize, "False"},
      {"wavNormalizeValue", &Settings::wavNormalizeValue, "100"},
      {"mp3PresetType", &Settings::mp3PresetType, "0"},
      // 44100 Hz and 128 kbit/s: what the encoder line shows for a first start.
      {"mp3SamplingFreq", &Settings::mp3SamplingFreq, "7"},
      {"mp3ChannelMode", &Settings::mp3ChannelMode, "100"},
      {"mp3Encoderquality", &Settings::mp3Encoderquality, std::to_string(lameDefaultQuality)},
      {"mp3BitRateQuality", &Settings::mp3BitRateQuality, "9"},
  }};
  return table;
}

}  // namespace tonvale
