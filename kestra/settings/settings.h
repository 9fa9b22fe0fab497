#pragma once

#include <cstdint>
#include <string>

namespace tonvale {

// The converter's ten options, process-wide for the whole run. Their stored
// names, types, defaults and order live in the settings table
// (settings_table.h); every other part reads and writes these fields directly.
struct Settings {
  bool mainDecodeInSameFolder = true;
  std::string mainDecodePath;
  bool wavDecodeToCD = true;
  bool wavNormalize = true;
  std::int16_t wavNormalizeValue = 100;
  std::int16_t mp3PresetType = 0;
  std::int16_t mp3SamplingFreq = 7;  // 44100 Hz
  std::int16_t mp3ChannelMode = 100;
  std::int16_t mp3Encoderquality = 8;
  std::int16_t mp3BitRateQuality = 9;  // 128 kbit/s
};

}  // namespace tonvale
