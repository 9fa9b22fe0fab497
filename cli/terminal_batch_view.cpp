#include "cli/terminal_batch_view.h"

#include <exception>
#include <iostream>

#include "audiofile/audio_file.h"

namespace tonvale::cli {

void TerminalBatchView::progress(const BatchProgress& progress) {
  if (progress.position < 1 || progress.position > files_.count()) return;
  renderer_.progress(progress, files_.at(progress.position));
}

void TerminalBatchView::fileFinished(std::size_t /*position*/, const FileOutcome& outcome) {
  if (outcome.kind != OutcomeKind::clash) return;
  renderer_.clearLine();
  std::cerr << "kestra-cli: " << outcome.source << ": " << outcome.error << '\n' << std::flush;
}

std::vector<double> audioLengths(const FileList& files) {
  std::vector<double> seconds;
  audio::AudioFile reader;
  for (std::size_t position = 1; position <= files.count(); ++position) {
    double length = 0;
    try {
      reader.openForReading(files.at(position));
      if (reader.samplingRate() > 0)
        length = static_cast<double>(reader.length()) / reader.samplingRate();
      reader.close();
    } catch (const std::exception&) {
      length = 0;
    }
    seconds.push_back(length);
  }
  return seconds;
}

}  // namespace tonvale::cli
