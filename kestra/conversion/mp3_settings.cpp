#include "kestra/conversion/mp3_settings.h"

#include <algorithm>
#include <cstdlib>

#include "kestra/settings/program_identity.h"

namespace tonvale {
namespace {

// The bit-rate table reports its misses with the same words as the
// frequency table.
void showIndexError(Dialogs& dialogs) {
  dialogs.messageBox("Error in the frequency", MessageButtons::ok, MessageIcon::warning,
                     programTitle);
}

}  // namespace

std::int32_t samplingFreqFromIndex(std::int16_t index, Dialogs& dialogs) {
  if (index < 0 || static_cast<std::size_t>(index) >= samplingFrequencyTable.size()) {
    showIndexError(dialogs);
    return 0;
  }
  return samplingFrequencyTable[static_cast<std::size_t>(index)];
}

std::int16_t bitrateFromIndex(std::int16_t index, Dialogs& dialogs) {
  // Widened first: the absolute value of -32768 does not fit 16 bits and is
  // simply out of the table.
  const auto position = static_cast<std::size_t>(std::abs(static_cast<std::int32_t>(index)));
  if (position >= bitrateTable.size()) {
    showIndexError(dialogs);
    return 0;
  }
  return bitrateTable[position];
}

void applyMp3Settings(const Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
                      audio::AudioFile& audioWrite, Dialogs& dialogs) {
  if (settings.mp3PresetType >= 1) {
    encoderSettings.setPreset(settings.mp3PresetType);
    audioWrite.attachEncoderSettings(encoderSettings);
    return;
  }
  // The settings object lives for the whole process, so a preset attached
  // earlier (by this function or by the preset panel) would still be in force
  // and every custom value below would be ignored; writing the custom preset
  // value first makes the custom values count.
  encoderSettings.setPreset(settings.mp3PresetType);
  encoderSettings.setSamplingFrequency(samplingFreqFromIndex(settings.mp3SamplingFreq, dialogs));
  encoderSettings.setBitrate(bitrateFromIndex(settings.mp3BitRateQuality, dialogs));
  if (settings.mp3ChannelMode == 0) {
    encoderSettings.setChannels(1);
  } else {
    encoderSettings.setChannels(2);
    encoderSettings.setChannelMode(settings.mp3ChannelMode);
  }
  encoderSettings.setFurtherParameter(settings.mp3BitRateQuality);
  // Presets choose their own algorithms; the custom values take the slider's.
  encoderSettings.setQuality(
      std::clamp<std::int16_t>(settings.mp3Encoderquality, 0, maximumEncoderQuality));
  audioWrite.attachEncoderSettings(encoderSettings);
}

}  // namespace tonvale
