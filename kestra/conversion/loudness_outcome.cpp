/*
 * Turns measured loudness into ReplayGain tag values and into the sentence a row shows. Numbers
 * get one decimal, a typographic minus and a point whatever the locale.
 */
#include "kestra/conversion/loudness_outcome.h"

#include <cmath>

#include "kestra/conversion/loudness_choice.h"

namespace tonvale {
namespace {

constexpr const char* minusSign = "\u2212";

// One decimal, a typographic minus sign, "+" before a positive gain where
// `plus` asks for it; a point whatever the locale.
std::string decimal(double value, bool plus = false) {
  // Rounds the magnitude to tenths: −14.24 gives 142, printed "14.2". A value that rounds to 0.0
  // gets no sign.
  const long tenths = std::lround(std::fabs(value) * 10.0);
  const std::string digits = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  if (tenths == 0) return digits;
  if (value < 0) return minusSign + digits;
  return plus ? "+" + digits : digits;
}

std::string lufs(double value) {
  return decimal(value) + " LUFS";
}

std::string gain(double value) {
  return decimal(value, true) + " dB";
}

}  // namespace

audio::ReplayGain replayGainFor(const audio::LoudnessFigures& track,
                                const std::optional<audio::LoudnessFigures>& album) {
  const auto gainOf = [](const audio::LoudnessFigures& figures) {
    // Silence gets 0. Otherwise the gain reaches the reference: if the reference is −18 LUFS, a
    // track at −14.2 LUFS gets −3.8 dB.
    return figures.silent() ? 0.0 : audio::replayGainReferenceLufs - figures.integratedLufs;
  };
  audio::ReplayGain replayGain;
  replayGain.trackGainDb = gainOf(track);
  replayGain.trackPeak = track.samplePeak;
  if (album) {
    replayGain.albumGainDb = gainOf(*album);
    replayGain.albumPeak = album->samplePeak;
  }
  return replayGain;
}

std::string loudnessText(const LoudnessOutcome& outcome) {
  std::string text;
  if (outcome.source.silent()) {
    text = "silent: no loudness to measure";
    if (outcome.gainDb) text += ", level left as it was";
  } else {
    text = lufs(outcome.source.integratedLufs);
    if (outcome.gainDb) {
      text += " \u2192 " +
              lufs(outcome.source.integratedLufs + *outcome.gainDb + outcome.encoderChange);
      if (outcome.heldByPeak) {
        text +=
            " (held there by the true-peak ceiling of " + decimal(truePeakCeilingDbtp) + " dBTP)";
      }
    }
  }
  if (outcome.replayGain) {
    text += ", track gain " + gain(outcome.replayGain->trackGainDb);
    if (outcome.replayGain->albumGainDb)
      text += ", album gain " + gain(*outcome.replayGain->albumGainDb);
  }
  return text;
}

}  // namespace tonvale
