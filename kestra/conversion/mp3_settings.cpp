#include "kestra/conversion/mp3_settings.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "kestra/settings/program_identity.h"

namespace tonvale {
namespace {

constexpr std::array<std::int32_t, 9> samplingFrequencies{8000,  11025, 12000, 16000, 22050,
                                                          24000, 32000, 44100, 48000};

// There is no 40 and no 80 kbit/s step.
constexpr std::array<std::int16_t, 15> bitrates{8,   16,  24,  32,  48,  56,  64, 96,
                                                112, 128, 160, 192, 224, 256, 320};

// The bit-rate table reports its misses with the same words as the
// frequency table.
void showIndexError(Desktop& desktop) {
  desktop.messageBox("Error in the frequency", MessageButtons::ok, MessageIcon::warning,
                     programTitle);
}

}  // namespace

std::int32_t samplingFreqFromIndex(std::int16_t index, Desktop& desktop) {
  if (index < 0 || static_cast<std::size_t>(index) >= samplingFrequencies.size()) {
    showIndexError(desktop);
    return 0;
  }
  return samplingFrequencies[static_cast<std::size_t>(index)];
}

std::int16_t bitrateFromIndex(std::int16_t index, Desktop& desktop) {
  // Widened first: the absolute value of -32768 does not fit 16 bits and is
  // simply out of the table.
  const auto position = static_cast<std::size_t>(std::abs(static_cast<std::int32_t>(index)));
  if (position >= bitrates.size()) {
    showIndexError(desktop);
    return 0;
  }
  return bitrates[position];
}

void applyMp3Settings(const Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
                      audio::AudioFile& audioWrite, Desktop& desktop) {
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
  encoderSettings.setSamplingFrequency(samplingFreqFromIndex(settings.mp3SamplingFreq, desktop));
  encoderSettings.setBitrate(bitrateFromIndex(settings.mp3BitRateQuality, desktop));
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
