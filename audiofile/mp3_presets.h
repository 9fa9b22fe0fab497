#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tonvale::audio {

// How a preset drives LAME.
enum class Mp3PresetKind {
  vbrLevel,         // variable bit rate, `value` = quality 0 (best) .. 9
  namedPreset,      // one of LAME's named presets, `value` = its LAME number
  averageBitrate,   // ABR, `value` = target kbit/s
  constantBitrate,  // CBR, `value` = kbit/s
};

// One entry of the preset table the MP3 options offer. `number` is what the
// settings store (1 or more); the output sampling frequency is the source's.
struct Mp3Preset {
  std::int16_t number;
  std::string_view name;
  std::string_view description;
  Mp3PresetKind kind;
  int value;
};

// The whole table, ordered by number.
[[nodiscard]] std::span<const Mp3Preset> mp3Presets();

// The entry numbered `number`, or nullptr when the table has none; a number
// the table lacks means the custom values are used.
[[nodiscard]] const Mp3Preset* findMp3Preset(int number);

}  // namespace tonvale::audio
