#pragma once

#include <optional>

#include "audiofile/output_format.h"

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

// Normalisation applies to every output, ReplayGain tags to the outputs of a
// format that carries them.
[[nodiscard]] LoudnessChoice loudnessChoiceFrom(const Settings& settings,
                                                const audio::OutputFormat& format);

}  // namespace tonvale
