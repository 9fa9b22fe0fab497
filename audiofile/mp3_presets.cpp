/*
 * A fixed table of MP3 presets and lookups on it; each entry pairs the number the settings store
 * with a name, a description, the kind of LAME setting and its value, and mp3Presets() hands out
 * the whole constexpr array as a span while findMp3Preset() scans it for a number.
 */
#include "audiofile/mp3_presets.h"

#include <algorithm>
#include <array>

namespace tonvale::audio {
namespace {

// LAME's numbers for its named presets (lame.h: MEDIUM, STANDARD, EXTREME,
// INSANE).
constexpr int lameMedium = 1006;
constexpr int lameStandard = 1001;
constexpr int lameExtreme = 1002;
constexpr int lameInsane = 1003;

// Numbers run 1 to 21 in order with none repeated, which keeps the table ordered by number as its
// header says; findMp3Preset returns the first match, so a new row needs an unused number. Medium,
// Standard and Extreme describe themselves as V4, V2 and V0 but reach LAME as named presets rather
// than as VBR levels.
constexpr std::array presets{
    Mp3Preset{1, "Medium", "VBR as V4, about 165 kbit/s", Mp3PresetKind::namedPreset, lameMedium},
    Mp3Preset{2, "Standard", "VBR as V2, about 190 kbit/s", Mp3PresetKind::namedPreset,
              lameStandard},
    Mp3Preset{3, "Extreme", "VBR as V0, about 245 kbit/s", Mp3PresetKind::namedPreset, lameExtreme},
    Mp3Preset{4, "Insane", "constant 320 kbit/s, the highest quality", Mp3PresetKind::namedPreset,
              lameInsane},
    Mp3Preset{5, "V0", "VBR quality 0, about 245 kbit/s", Mp3PresetKind::vbrLevel, 0},
    Mp3Preset{6, "V1", "VBR quality 1, about 225 kbit/s", Mp3PresetKind::vbrLevel, 1},
    Mp3Preset{7, "V2", "VBR quality 2, about 190 kbit/s", Mp3PresetKind::vbrLevel, 2},
    Mp3Preset{8, "V3", "VBR quality 3, about 175 kbit/s", Mp3PresetKind::vbrLevel, 3},
    Mp3Preset{9, "V4", "VBR quality 4, about 165 kbit/s", Mp3PresetKind::vbrLevel, 4},
    Mp3Preset{10, "V5", "VBR quality 5, about 130 kbit/s", Mp3PresetKind::vbrLevel, 5},
    Mp3Preset{11, "V6", "VBR quality 6, about 115 kbit/s", Mp3PresetKind::vbrLevel, 6},
    Mp3Preset{12, "V7", "VBR quality 7, about 100 kbit/s", Mp3PresetKind::vbrLevel, 7},
    Mp3Preset{13, "V8", "VBR quality 8, about 85 kbit/s", Mp3PresetKind::vbrLevel, 8},
    Mp3Preset{14, "V9", "VBR quality 9, about 65 kbit/s", Mp3PresetKind::vbrLevel, 9},
    Mp3Preset{15, "ABR 128", "average 128 kbit/s", Mp3PresetKind::averageBitrate, 128},
    Mp3Preset{16, "ABR 192", "average 192 kbit/s", Mp3PresetKind::averageBitrate, 192},
    Mp3Preset{17, "ABR 256", "average 256 kbit/s", Mp3PresetKind::averageBitrate, 256},
    Mp3Preset{18, "CBR 128", "constant 128 kbit/s", Mp3PresetKind::constantBitrate, 128},
    Mp3Preset{19, "CBR 192", "constant 192 kbit/s", Mp3PresetKind::constantBitrate, 192},
    Mp3Preset{20, "CBR 256", "constant 256 kbit/s", Mp3PresetKind::constantBitrate, 256},
    Mp3Preset{21, "CBR 320", "constant 320 kbit/s", Mp3PresetKind::constantBitrate, 320},
};

}  // namespace

std::span<const Mp3Preset> mp3Presets() {
  return presets;
}

const Mp3Preset* findMp3Preset(int number) {
  const auto found = std::find_if(presets.begin(), presets.end(),
                                  [number](const Mp3Preset& p) { return p.number == number; });
  // A number missing from the table, such as 0 or 22, yields nullptr.
  return found == presets.end() ? nullptr : &*found;
}

}  // namespace tonvale::audio
