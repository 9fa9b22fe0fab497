#pragma once

#include <string>
#include <string_view>

#include "audiofile/audio_file.h"
#include "kestra/conversion/batch_state.h"
#include "kestra/conversion/progress_reporter.h"
#include "kestra/platform/dialogs.h"
#include "kestra/platform/session.h"
#include "kestra/platform/file_outcome.h"
#include "kestra/settings/settings.h"

namespace tonvale {

// The two directions are one job with two parameters.
struct OutputFormat {
  std::string_view extension;  // of the output path
  bool setsMp3Parameters;      // whether the writer is given 44100, 128, 2 first
  bool appliesWavOptions;      // CD quality and normalisation
};
inline constexpr OutputFormat mp3Output{".mp3", true, false};
inline constexpr OutputFormat wavOutput{".wav", false, true};

// The source and output paths of the file in progress, kept by the main
// window, replaced by each job and never cleared.
struct JobState {
  std::string sourcePath;
  std::string outputPath;
};

// What a job works with; all of it belongs to the main window.
struct ConversionContext {
  Dialogs& dialogs;
  Session& session;
  const Settings& settings;
  audio::AudioFile& audioRead;
  audio::AudioFile& audioWrite;
  BatchState& batch;
  ProgressReporter& progress;
  JobState& job;
};

// The output path: the folder (the source's parent, or mainDecodePath when
// mainDecodeInSameFolder is off), a separator unless it ends in one, the
// source's base name and the extension.
[[nodiscard]] std::string outputPathFor(const std::string& sourcePath, std::string_view extension,
                                        const Settings& settings);

// Converts one file and tells how it ended. Every ending but a cancel
// (converted, kept, missing or failed after its message was shown) raises
// convertIndex so that the batch goes on; a cancel leaves it.
FileOutcome convertFile(const OutputFormat& format, const std::string& sourcePath,
                        ConversionContext& context);

inline FileOutcome encodeToMp3(const std::string& sourcePath, ConversionContext& context) {
  return convertFile(mp3Output, sourcePath, context);
}
inline FileOutcome decodeToWav(const std::string& sourcePath, ConversionContext& context) {
  return convertFile(wavOutput, sourcePath, context);
}

}  // namespace tonvale
