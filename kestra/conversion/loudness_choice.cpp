/*
 * Turns the settings into one output's loudness work: a clamped target when normalising, and a
 * ReplayGain mode only where the format carries tags, with an unknown mode name counting as off.
 */
#include "kestra/conversion/loudness_choice.h"

namespace tonvale {

LoudnessChoice loudnessChoiceFrom(const Settings& settings, const audio::OutputFormat& format) {
  LoudnessChoice choice;
  if (settings.loudnessNormalize)
    choice.targetLufs = clampedLoudnessTarget(settings.loudnessTarget);
  if (format.carriesReplayGain) {
    choice.replayGain = replayGainModeNamed(settings.mp3ReplayGain).value_or(ReplayGainMode::off);
  }
  return choice;
}

}  // namespace tonvale
