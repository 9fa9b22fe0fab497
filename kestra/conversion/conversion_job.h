#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "audiofile/audio_file.h"
#include "audiofile/output_format.h"
#include "audiofile/output_formats.h"
#include "kestra/conversion/batch_state.h"
#include "kestra/conversion/progress_reporter.h"
#include "kestra/platform/file_outcome.h"
#include "kestra/platform/questions.h"
#include "kestra/platform/session.h"
#include "kestra/settings/settings.h"

namespace tonvale {

class BatchAlbums;

// What a job works with; all of it belongs to the main window. `albums`:
// the running batch's albums, which ReplayGain's album mode needs; none
// outside a batch.
struct ConversionContext {
  Questions& questions;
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

// Converts one file into an output of `format` (a row of the table of output
// formats; the writer takes the encoder settings and options attached to it)
// and tells how it ended. Every ending but a cancel
// (converted, kept, missing or failed after its message was shown) raises
// convertIndex so that the batch goes on; a cancel leaves it.
FileOutcome convertFile(const audio::OutputFormat& format, const std::string& sourcePath,
                        ConversionContext& context);

inline FileOutcome encodeToMp3(const std::string& sourcePath, ConversionContext& context) {
  return convertFile(audio::mp3Format(), sourcePath, context);
}
inline FileOutcome decodeToWav(const std::string& sourcePath, ConversionContext& context) {
  return convertFile(audio::wavFormat(), sourcePath, context);
}

}  // namespace tonvale
