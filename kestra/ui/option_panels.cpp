#include "kestra/ui/option_panels.h"

#include <exception>
#include <optional>
#include <string>

#include "common/run_time_error.h"
#include "common/text_conversion.h"
#include "kestra/conversion/mp3_settings.h"
#include "kestra/conversion/wav_options.h"
#include "kestra/platform/movie_variables.h"
#include "kestra/settings/settings_table.h"

namespace tonvale {
namespace {

namespace var = movie_variable;

constexpr const char* outputFolderTitle = "Output Path";

// Runs steps that may each fail on their own: a failing step is skipped and
// the next one runs. The first failure is kept for whoever wants to report
// it.
class SkippableSteps {
 public:
  template <typename Step>
  void run(Step&& step) {
    try {
      step();
    } catch (const RunTimeError& error) {
      if (!firstFailure_) firstFailure_ = error;
    }
  }
  void rethrowFirstFailure() const {
    if (firstFailure_) throw *firstFailure_;
  }

 private:
  std::optional<RunTimeError> firstFailure_;
};

}  // namespace

OptionPanels::OptionPanels(Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
                           AudioObjects& audio, Player& movie, Dialogs& dialogs)
    : settings_(settings),
      encoderSettings_(encoderSettings),
      audio_(audio),
      movie_(movie),
      dialogs_(dialogs) {}

void OptionPanels::pushSettingsToMovie() {
  movie_.setVariable(var::wavAsOriginal, booleanToLowerText(!settings_.wavDecodeToCD));
  movie_.setVariable(var::wavNormalize, booleanToLowerText(settings_.wavNormalize));
  // The level as conversions use it: a stored value outside 1 to 100 shows
  // as the nearer end.
  movie_.setVariable(var::wavNormalizeValue,
                     integerToText(clampedNormalizeLevel(settings_.wavNormalizeValue)));
  movie_.setVariable(var::mp3Preset, integerToText(settings_.mp3PresetType));
  movie_.setVariable(var::mp3Sampling, integerToText(settings_.mp3SamplingFreq));
  movie_.setVariable(var::mp3ChannelMode, integerToText(settings_.mp3ChannelMode));
  movie_.setVariable(var::mp3EncoderQuality, integerToText(settings_.mp3Encoderquality));
  movie_.setVariable(var::mp3CurrentBitrate, integerToText(settings_.mp3BitRateQuality));
  // At start-up the stored MP3 settings reach the writer only after this, so
  // the text describes the writer as it stands now.
  movie_.setVariable(var::mp3PresetText, audio_.write->settingsDescription());
  const std::string sameFolder = booleanToText(settings_.mainDecodeInSameFolder);
  movie_.setVariable(var::mainToSameFolder, sameFolder);
  movie_.setVariable(var::test, sameFolder);
  movie_.setVariable(var::mainOutPath, settings_.mainDecodePath);
  // Ours, after the original pushes.
  movie_.setVariable(var::loudnessNormalize, booleanToLowerText(settings_.loudnessNormalize));
  movie_.setVariable(var::loudnessTarget,
                     integerToText(clampedLoudnessTarget(settings_.loudnessTarget)));
  movie_.setVariable(var::mp3ReplayGain, settings_.mp3ReplayGain);
}

void OptionPanels::readWavOptions() {
  SkippableSteps steps;
  steps.run(
      [&] { settings_.wavDecodeToCD = !textToBoolean(movie_.getVariable(var::wavAsOriginal)); });
  steps.run([&] { settings_.wavNormalize = textToBoolean(movie_.getVariable(var::wavNormalize)); });
  steps.run([&] {
    const std::int16_t level = textToInteger16(movie_.getVariable(var::wavNormalizeValue));
    settings_.wavNormalizeValue = clampedNormalizeLevel(level);
    // The panel shows the level that is used.
    if (settings_.wavNormalizeValue != level)
      movie_.setVariable(var::wavNormalizeValue, integerToText(settings_.wavNormalizeValue));
  });
  steps.rethrowFirstFailure();
}

void OptionPanels::readLoudnessOptions() {
  SkippableSteps steps;
  steps.run([&] {
    settings_.loudnessNormalize = textToBoolean(movie_.getVariable(var::loudnessNormalize));
  });
  steps.run([&] {
    const std::int16_t target = textToInteger16(movie_.getVariable(var::loudnessTarget));
    settings_.loudnessTarget = clampedLoudnessTarget(target);
    // The panel shows the target that is used.
    if (settings_.loudnessTarget != target)
      movie_.setVariable(var::loudnessTarget, integerToText(settings_.loudnessTarget));
  });
  steps.run([&] {
    const std::string text = movie_.getVariable(var::mp3ReplayGain);
    const std::optional<ReplayGainMode> mode = replayGainModeNamed(text);
    if (!mode) {
      movie_.setVariable(var::mp3ReplayGain, settings_.mp3ReplayGain);
      throw RunTimeError(
          error_number::typeMismatch,
          "\"" + text + "\" is no ReplayGain choice; the choices are off, track and album.");
    }
    settings_.mp3ReplayGain = std::string(replayGainModeName(*mode));
  });
  steps.rethrowFirstFailure();
}

void OptionPanels::readMp3Options() {
  SkippableSteps steps;
  const auto readInto = [&](const char* path, std::int16_t& setting) {
    steps.run([&] { setting = textToInteger16(movie_.getVariable(path)); });
  };
  readInto(var::mp3Preset, settings_.mp3PresetType);
  readInto(var::mp3Sampling, settings_.mp3SamplingFreq);
  readInto(var::mp3ChannelMode, settings_.mp3ChannelMode);
  readInto(var::mp3EncoderQuality, settings_.mp3Encoderquality);
  readInto(var::mp3CurrentBitrate, settings_.mp3BitRateQuality);
  // Of applyMp3Settings' steps only the final attach to the writer can fail
  // (the tables show their own message and give 0), so skipping the call
  // when it fails is skipping that one step.
  steps.run([&] { applyMp3Settings(settings_, encoderSettings_, *audio_.write, dialogs_); });
  steps.run([&] { sendEncoderLine(); });
}

void OptionPanels::readBitrateSlider() {
  const std::int16_t index = textToInteger16(movie_.getVariable(var::mp3CurrentBitrate));
  movie_.setVariable(var::bitrateCounter, integerToText(bitrateFromIndex(index, dialogs_)));
  sendEncoderLine();
}

void OptionPanels::sendEncoderLine() {
  movie_.setVariable(var::mp3PresetText, audio_.write->settingsDescription());
}

void OptionPanels::showPresetText(std::int16_t preset) {
  encoderSettings_.setPreset(preset);
  audio_.write->attachEncoderSettings(encoderSettings_);
  movie_.setVariable(var::presetValue, audio_.write->settingsDescription());
  sendEncoderLine();
}

void OptionPanels::readSameFolderOption() {
  settings_.mainDecodeInSameFolder = textToBoolean(movie_.getVariable(var::mainToSameFolder));
}

void OptionPanels::browseOutputFolder() {
  // The picker opens where the output goes now.
  const std::string chosen = dialogs_.browseForFolder(outputFolderTitle, settings_.mainDecodePath);
  if (!chosen.empty()) settings_.mainDecodePath = chosen;
  movie_.setVariable(var::browseText, settings_.mainDecodePath);
  movie_.setVariable(var::mainOutPath, settings_.mainDecodePath);
}

}  // namespace tonvale
