#pragma once

#include <cstdint>
#include <string>

namespace tonvale {

// The encoder quality LAME uses when it is given none (0 best ... 9 fastest),
// so that a first start encodes exactly as LAME would on its own.
inline constexpr std::int16_t lameDefaultQuality = 3;

// The converter's ten options, process-wide for the whole run. Their stored
// names, types, defaults and order live in the settings table
// (settings_table.h); every other part reads and writes these fields directly.
struct Settings {
  bool mainDecodeInSameFolder = true;
  std::string mainDecodePath;
  bool wavDecodeToCD = false;
  bool wavNormalize = false;
  std::int16_t wavNormalizeValue = 100;
  std::int16_t mp3PresetType = 0;
  std::int16_t mp3SamplingFreq = 7;  // 44100 Hz
  std::int16_t mp3ChannelMode = 100;
  std::int16_t mp3Encoderquality = lameDefaultQuality;
  std::int16_t mp3BitRateQuality = 9;  // 128 kbit/s
};

}  // namespace tonvale
