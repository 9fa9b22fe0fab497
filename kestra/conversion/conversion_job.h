#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "audiofile/audio_file.h"
#include "kestra/conversion/batch_state.h"
#include "kestra/conversion/progress_reporter.h"
#include "kestra/platform/dialogs.h"
#include "kestra/platform/file_outcome.h"
#include "kestra/platform/session.h"
#include "kestra/settings/settings.h"

namespace tonvale {

class BatchAlbums;

// The two directions are one job with two parameters. The MP3 writer takes
// the encoder settings attached to it at start and by the option panels.
struct OutputFormat {
  std::string_view extension;  // of the output path
  bool appliesWavOptions;      // CD quality and normalisation
};
inline constexpr OutputFormat mp3Output{".mp3", false};
inline constexpr OutputFormat wavOutput{".wav", true};

// What a job works with; all of it belongs to the main window. `albums`:
// the running batch's albums, which ReplayGain's album mode needs; none
// outside a batch.
struct ConversionContext {
  Dialogs& dialogs;
  Session& session;
  const Settings& settings;
  audio::AudioFile& audioRead;
  audio::AudioFile& audioWrite;
  BatchState& batch;
  ProgressReporter& progress;
  std::shared_ptr<BatchAlbums> albums{};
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
