#include "kestra/conversion/loudness_choice.h"

namespace tonvale {

LoudnessChoice loudnessChoiceFrom(const Settings& settings, bool mp3Output) {
  LoudnessChoice choice;
  if (settings.loudnessNormalize)
    choice.targetLufs = clampedLoudnessTarget(settings.loudnessTarget);
  if (mp3Output) {
    choice.replayGain = replayGainModeNamed(settings.mp3ReplayGain).value_or(ReplayGainMode::off);
  }
  return choice;
}

}  // namespace tonvale
