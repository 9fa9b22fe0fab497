/*
 * Applies command-line options by acting as the movie's option panels: it sets Player variables,
 * then raises each panel's update command through PlayerEvents. Each group is applied only when
 * CliOptions says it changes, and only given fields are written. The output folder goes through
 * the folder pick that "browse" opens; the desktop is told the answer beforehand.
 */
#include "cli/movie_options.h"

#include <string>

#include "kestra/platform/movie_variables.h"

namespace tonvale::cli {
namespace {

namespace var = movie_variable;

// The preset variable is written whenever any MP3 option is given, 0 when no preset was named.
void applyMp3Options(const CliOptions& options, Player& movie, PlayerEvents& commands) {
  // Any custom value means the custom values: a stored preset would
  // otherwise win over them.
  movie.setVariable(var::mp3Preset, std::to_string(options.preset.value_or(0)));
  if (options.bitrateIndex) {
    movie.setVariable(var::mp3CurrentBitrate, std::to_string(*options.bitrateIndex));
  }
  if (options.samplingIndex) {
    movie.setVariable(var::mp3Sampling, std::to_string(*options.samplingIndex));
  }
  if (options.channelMode) {
    movie.setVariable(var::mp3ChannelMode, std::to_string(*options.channelMode));
  }
  if (options.encoderQuality) {
    movie.setVariable(var::mp3EncoderQuality, std::to_string(*options.encoderQuality));
  }
  // The command comes after all the variables, so its handler reads them together.
  commands.onCommand("mp3optionupdated", "");
}

void applyWavOptions(const CliOptions& options, Player& movie, PlayerEvents& commands) {
  // The variable is inverted: cdQuality true writes "false" to wavAsOriginal.
  if (options.cdQuality)
    movie.setVariable(var::wavAsOriginal, *options.cdQuality ? "false" : "true");
  if (options.normalize)
    movie.setVariable(var::wavNormalize, *options.normalize ? "true" : "false");
  if (options.normalizeLevel) {
    movie.setVariable(var::wavNormalizeValue, std::to_string(*options.normalizeLevel));
  }
  commands.onCommand("wavoptionupdated", "");
}

void applyLoudnessOptions(const CliOptions& options, Player& movie, PlayerEvents& commands) {
  if (options.loudness)
    movie.setVariable(var::loudnessNormalize, *options.loudness ? "true" : "false");
  if (options.loudnessTarget)
    movie.setVariable(var::loudnessTarget, std::to_string(*options.loudnessTarget));
  // The replay-gain value is passed on without to_string, unlike the numbers.
  if (options.replayGain) movie.setVariable(var::mp3ReplayGain, *options.replayGain);
  commands.onCommand("loudnessoptionupdated", "");
}

}  // namespace

void applyThroughMovie(const CliOptions& options, Player& movie, TerminalDesktop& desktop,
                       PlayerEvents& commands) {
  if (options.changesMp3Options()) applyMp3Options(options, movie, commands);
  if (options.changesWavOptions()) applyWavOptions(options, movie, commands);
  if (options.changesLoudnessOptions()) applyLoudnessOptions(options, movie, commands);
  if (options.outputFolder) {
    // The answer is set before "browse" is raised, so it is in place when that command picks a
    // folder.
    desktop.answerNextFolderPick(*options.outputFolder);
    commands.onCommand("browse", "");
    // This flag is written as "False"/"True" with capitals, unlike the lowercase WAV and loudness
    // flags.
    movie.setVariable(var::mainToSameFolder, "False");
    commands.onCommand("mainoption", "");
  } else if (options.besideSources) {
    movie.setVariable(var::mainToSameFolder, "True");
    commands.onCommand("mainoption", "");
  }
}

}  // namespace tonvale::cli
