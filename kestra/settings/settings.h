#pragma once

#include <cstdint>
#include <string>

namespace tonvale {

// The encoder quality LAME uses when it is given none (0 best ... 9 fastest),
// so that a first start encodes exactly as LAME would on its own.
inline constexpr std::int16_t lameDefaultQuality = 3;

// The converter's options, process-wide for the whole run, with their
// defaults: what a first start uses. The first ten are the original ones;
// the loudness options follow them. Their stored names and order live in the
// settings table (settings_table.h), which also knows the one default that
// depends on the user (defaultSettings); every other part reads and writes
// these fields directly.
struct Settings {
  bool mainDecodeInSameFolder = true;
  std::string mainDecodePath;  // defaultSettings(): the user's Music folder
  // A first start keeps the source's format and level and encodes at LAME's
  // own quality: files change only once the user asks for it.
  bool wavDecodeToCD = false;
  bool wavNormalize = false;
  std::int16_t wavNormalizeValue = 100;
  std::int16_t mp3PresetType = 0;
  // 44100 Hz and 128 kbit/s: what the encoder line shows for a first start.
  std::int16_t mp3SamplingFreq = 7;
  std::int16_t mp3ChannelMode = 100;
  std::int16_t mp3Encoderquality = lameDefaultQuality;
  std::int16_t mp3BitRateQuality = 9;
  // Loudness: off at a first start, so that files keep their level. On, WAV
  // and MP3 outputs are brought to `loudnessTarget` LUFS (−31 to −5), never
  // past −1 dBTP; for WAV output this takes the place of wavNormalize.
  bool loudnessNormalize = false;
  std::int16_t loudnessTarget = -16;
  // ReplayGain tags in MP3 output: "off", "track" or "album".
  std::string mp3ReplayGain = "off";
};

inline constexpr std::int16_t lowestLoudnessTarget = -31;
inline constexpr std::int16_t highestLoudnessTarget = -5;

// The ReplayGain choices as the settings store them.
enum class ReplayGainMode { off, track, album };

}  // namespace tonvale
