#pragma once

#include <optional>

#include "kestra/settings/settings.h"
#include "kestra/settings/settings_table.h"

namespace tonvale {

// No output is made louder than this true peak, in dBTP: room for the peaks
// a decoder or a lossy encoder adds between the samples.
inline constexpr double truePeakCeilingDbtp = -1.0;

// What the loudness settings ask of one output.
struct LoudnessChoice {
  std::optional<double> targetLufs;  // normalise the output to this loudness
  ReplayGainMode replayGain = ReplayGainMode::off;

  // Whether the source's loudness must be known before its output is written.
  [[nodiscard]] bool measures() const {
    return targetLufs.has_value() || replayGain != ReplayGainMode::off;
  }
};

// Normalisation applies to WAV and MP3 outputs alike, ReplayGain tags to MP3
// outputs only (`mp3Output`).
[[nodiscard]] LoudnessChoice loudnessChoiceFrom(const Settings& settings, bool mp3Output);

}  // namespace tonvale
