#pragma once

#include <optional>
#include <string>

#include "audiofile/dsp/loudness_meter.h"
#include "audiofile/tags/tag_set.h"

namespace tonvale {

// What the loudness options did to one output.
struct LoudnessOutcome {
  audio::LoudnessFigures source;  // the source's figures as measured
  std::optional<double> gainDb;   // the gain applied, where the output was normalised
  bool heldByPeak = false;        // the gain was lowered to keep the true-peak ceiling
  std::optional<audio::ReplayGain> replayGain;  // the tags written
  double encoderChange = 0;  // what the MP3 encoder takes of the loudness, foreseen (LU)
};

// ReplayGain 2.0 of a track (and its album) as the output holds it: the gain
// to the −18 LUFS reference, 0 for silence, and the sample peak.
[[nodiscard]] audio::ReplayGain replayGainFor(const audio::LoudnessFigures& track,
                                              const std::optional<audio::LoudnessFigures>& album);

// The figures in a row's words: "−14.2 LUFS → −16.0 LUFS" (normalised: the
// output's loudness, the encoder's change included),
// "−14.2 LUFS, track gain −3.8 dB" (tags only), both joined where both
// apply, and what silence made of it.
[[nodiscard]] std::string loudnessText(const LoudnessOutcome& outcome);

}  // namespace tonvale
