/*
 * Turns Mp3EncoderSettings into an initialised LAME encoder. A preset found in the preset table
 * sets the encoder through applyPreset; otherwise the custom bit rate, channel mode, quality and
 * output rate are set directly. The output rate is always given, either as a valid MP3 rate or as
 * 0. lame_init_params then checks everything, and a refusal becomes an audio error naming the
 * preset or the custom values together with the input.
 */
#include "audiofile/lame_configuration.h"

#include <algorithm>
#include <array>

#include "audiofile/audio_errors.h"
#include "audiofile/mp3_presets.h"

namespace tonvale::audio {
namespace {

constexpr std::array mp3SamplingRates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// A rate MP3 can hold is kept; for any other LAME picks the nearest it can.
int outputRateFor(int wanted) {
  const bool valid =
      std::find(mp3SamplingRates.begin(), mp3SamplingRates.end(), wanted) != mp3SamplingRates.end();
  // Example: 44100 is kept, while 96000 gives 0, which leaves the choice of rate to LAME.
  return valid ? wanted : 0;
}

MPEG_mode lameMode(const Mp3EncoderSettings& settings) {
  // One channel means mono whatever the channel mode; jointStereo and every unknown mode fall to
  // JOINT_STEREO.
  if (settings.channels() == 1) return MONO;
  switch (settings.channelMode()) {
    case channel_mode::stereo:
      return STEREO;
    case channel_mode::dualChannel:
      return DUAL_CHANNEL;
    default:
      return JOINT_STEREO;
  }
}

void applyPreset(lame_global_flags* lame, const Mp3Preset& preset) {
  switch (preset.kind) {
    case Mp3PresetKind::vbrLevel:
      // The V presets alone leave LAME in CBR; VBR must be switched on first.
      lame_set_VBR(lame, vbr_mtrh);
      // LAME numbers its V presets downward in steps of 10 from V0, so a value of 2 gives V0 − 20,
      // which is V2.
      lame_set_preset(lame, V0 - 10 * preset.value);
      break;
    case Mp3PresetKind::namedPreset:
    case Mp3PresetKind::averageBitrate:
      lame_set_preset(lame, preset.value);
      break;
    case Mp3PresetKind::constantBitrate:
      lame_set_VBR(lame, vbr_off);
      lame_set_brate(lame, preset.value);
      break;
  }
}

std::string customText(const Mp3EncoderSettings& settings) {
  return std::to_string(settings.samplingFrequency()) + " Hz, " +
         std::to_string(settings.bitrate()) + " kbit/s, " + std::to_string(settings.channels()) +
         " channel(s)";
}

}  // namespace

LameHandle makeLameEncoder(const Mp3EncoderSettings& settings, int inputRate, int inputChannels,
                           const std::string& target, BitReservoir reservoir) {
  LameHandle lame(lame_init());
  if (!lame) {
    throwAudioError(audio_error::encoderRefused, "The MP3 encoder could not be started.");
  }
  lame_set_in_samplerate(lame.get(), inputRate);
  lame_set_num_channels(lame.get(), inputChannels);
  // LAME writes no ID3 tag on its own, but it does write a Xing/LAME header frame, which the
  // writers rewrite at the end.
  lame_set_write_id3tag_automatic(lame.get(), 0);
  lame_set_bWriteVbrTag(lame.get(), 1);

  // Preset numbers below 1, and those the table lacks, fall through to the custom values.
  const Mp3Preset* preset = settings.preset() >= 1 ? findMp3Preset(settings.preset()) : nullptr;
  if (preset != nullptr) {
    applyPreset(lame.get(), *preset);
    lame_set_out_samplerate(lame.get(), outputRateFor(inputRate));
  } else {
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), settings.bitrate());
    lame_set_mode(lame.get(), lameMode(settings));
    // Qualities above 9 are clamped to 9, while negative ones leave LAME's default.
    if (settings.quality() >= 0) lame_set_quality(lame.get(), std::min<int>(settings.quality(), 9));
    const int wanted = settings.samplingFrequency() > 0 ? settings.samplingFrequency() : inputRate;
    lame_set_out_samplerate(lame.get(),
                            settings.samplingFrequency() > 0 ? wanted : outputRateFor(wanted));
  }
  if (reservoir == BitReservoir::disabled) lame_set_disable_reservoir(lame.get(), 1);
  // A negative result means LAME refused the combination; the message names either the preset or
  // the custom values, together with the input.
  if (lame_init_params(lame.get()) < 0) {
    const std::string what =
        preset != nullptr ? "preset " + std::string(preset->name) : customText(settings);
    throwAudioError(audio_error::encoderRefused,
                    "The MP3 encoder refuses the settings" +
                        (target.empty() ? std::string() : " for \"" + target + "\"") + " (" + what +
                        ", input " + std::to_string(inputRate) + " Hz with " +
                        std::to_string(inputChannels) + " channel(s)).");
  }
  return lame;
}

}  // namespace tonvale::audio
