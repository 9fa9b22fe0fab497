#pragma once

#include <cstddef>
#include <optional>

#include "cli/progress_renderer.h"
#include "kestra/filelist/file_list.h"
#include "kestra/platform/batch_events.h"

namespace tonvale::cli {

// The batch as the terminal shows it: each progress report drawn with the
// name of the file it is about, a clash said when it happens, a converted
// file's loudness figures (unless `quiet`), and how the batch ended kept for
// the summary.
class TerminalBatchView : public BatchEvents {
 public:
  TerminalBatchView(const FileList& files, ProgressRenderer& renderer, bool quiet = false)
      : files_(files), renderer_(renderer), quiet_(quiet) {}

  void batchStarted() override { end_.reset(); }
  void progress(const BatchProgress& progress) override;
  // Says why a file was not written when no question or message box did,
  // and what the loudness options made of a converted file.
  void fileFinished(std::size_t position, const FileOutcome& outcome) override;
  void batchEnded(BatchEnd end) override { end_ = end; }

  [[nodiscard]] std::optional<BatchEnd> end() const { return end_; }

 private:
  const FileList& files_;
  ProgressRenderer& renderer_;
  bool quiet_;
  std::optional<BatchEnd> end_;
};

// How long each listed file's audio is, in seconds, by list position: 0 for
// a file that cannot be read (its conversion will say why).
[[nodiscard]] std::vector<double> audioLengths(const FileList& files);

}  // namespace tonvale::cli
