/*
 * Turns batch events into terminal output: progress goes to the renderer with names looked up in
 * the file list, and loudness figures or clashes are printed once the bar is cleared.
 */
#include "cli/terminal_batch_view.h"

#include <atomic>
#include <iostream>
#include <string>

#include "kestra/conversion/audio_lengths.h"

namespace tonvale::cli {

void TerminalBatchView::progress(const BatchProgress& progress) {
  if (progress.position < 1 || progress.position > files_.count()) return;
  renderer_.progress(progress, [this](std::size_t position) {
    // Positions past the list get an empty name rather than a lookup.
    return position <= files_.count() ? files_.at(position) : std::string();
  });
}

void TerminalBatchView::fileFinished(std::size_t /*position*/, const FileOutcome& outcome) {
  if (outcome.kind == OutcomeKind::converted && !outcome.loudness.empty() && !quiet_) {
    // The bar is cleared first so that the message starts on an empty line.
    renderer_.clearLine();
    std::cerr << "kestra-cli: " << outcome.source << ": " << outcome.loudness << '\n' << std::flush;
    return;
  }
  if (outcome.kind != OutcomeKind::clash) return;
  renderer_.clearLine();
  std::cerr << "kestra-cli: " << outcome.source << ": " << outcome.error << '\n' << std::flush;
}

std::vector<double> audioLengths(const FileList& files) {
  std::vector<std::string> paths;
  // List positions run from 1 to count, so paths[0] belongs to position 1.
  for (std::size_t position = 1; position <= files.count(); ++position)
    paths.push_back(files.at(position));
  const std::atomic<bool> never{false};
  return tonvale::audioLengths(paths, never);
}

}  // namespace tonvale::cli
