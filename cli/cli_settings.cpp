/*
 * Copies the options that were given into the settings. Each group (MP3, WAV, loudness) is applied
 * only when CliOptions says it changes that group, and within a group only the fields that have a
 * value are written. For the output place, a folder wins over besideSources.
 */
#include "cli/cli_settings.h"

namespace tonvale::cli {
namespace {

// Any MP3 option sets the preset type: the given preset, or 0 (custom) when only a bit rate, rate,
// mode or quality was given.
void applyMp3Options(const CliOptions& options, Settings& settings) {
  // Any custom value means the custom values: a stored preset would
  // otherwise win over them.
  settings.mp3PresetType = options.preset.value_or(0);
  if (options.bitrateIndex) settings.mp3BitRateQuality = *options.bitrateIndex;
  if (options.samplingIndex) settings.mp3SamplingFreq = *options.samplingIndex;
  if (options.channelMode) settings.mp3ChannelMode = *options.channelMode;
  if (options.encoderQuality) settings.mp3Encoderquality = *options.encoderQuality;
}

void applyWavOptions(const CliOptions& options, Settings& settings) {
  // cdQuality is stored as it is in wavDecodeToCD.
  if (options.cdQuality) settings.wavDecodeToCD = *options.cdQuality;
  if (options.normalize) settings.wavNormalize = *options.normalize;
  if (options.normalizeLevel) settings.wavNormalizeValue = *options.normalizeLevel;
}

void applyLoudnessOptions(const CliOptions& options, Settings& settings) {
  if (options.loudness) settings.loudnessNormalize = *options.loudness;
  if (options.loudnessTarget) settings.loudnessTarget = *options.loudnessTarget;
  if (options.replayGain) settings.mp3ReplayGain = *options.replayGain;
}

}  // namespace

void applyCliOptions(const CliOptions& options, Settings& settings) {
  if (options.changesMp3Options()) applyMp3Options(options, settings);
  if (options.changesWavOptions()) applyWavOptions(options, settings);
  if (options.changesLoudnessOptions()) applyLoudnessOptions(options, settings);
  // A folder sets both the path and the same-folder flag off; besideSources sets only the flag and
  // keeps the stored path; neither leaves both as stored.
  if (options.outputFolder) {
    settings.mainDecodePath = *options.outputFolder;
    settings.mainDecodeInSameFolder = false;
  } else if (options.besideSources) {
    settings.mainDecodeInSameFolder = true;
  }
}

}  // namespace tonvale::cli
