#include "kestra/settings/settings_table.h"

#include <cstdlib>
#include <fstream>

namespace tonvale {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// XDG_MUSIC_DIR from the user-dirs file: a line XDG_MUSIC_DIR="$HOME/Music".
std::string musicFolderFromUserDirs(const std::string& home) {
  std::string configHome = environment("XDG_CONFIG_HOME");
  if (configHome.empty()) configHome = home + "/.config";
  std::ifstream file(configHome + "/user-dirs.dirs");
  const std::string key = "XDG_MUSIC_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string folder = line.substr(key.size(), line.size() - key.size() - 1);
    if (folder.rfind("$HOME", 0) == 0) folder = home + folder.substr(5);
    return folder;
  }
  return {};
}

}  // namespace

std::string defaultOutputFolder() {
  if (std::string music = environment("XDG_MUSIC_DIR"); !music.empty()) return music;
  const std::string home = environment("HOME");
  if (std::string music = musicFolderFromUserDirs(home); !music.empty()) return music;
  return home.empty() ? std::string("/") : home;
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
