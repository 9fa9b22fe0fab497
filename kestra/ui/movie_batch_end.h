#pragma once

#include "kestra/filelist/file_list_panel.h"
#include "kestra/platform/batch_events.h"
#include "kestra/platform/player.h"

namespace tonvale {

// How the movie hears that a batch stopped: a cancel sends the list again
// (with the outcomes so far), and a batch that had every file's turn sets
// _root.conversionComplete to "1", once its record is complete.
class MovieBatchEnd final : public BatchEvents {
 public:
  MovieBatchEnd(FileListPanel& files, Player& movie) : files_(files), movie_(movie) {}

  void batchStarted() override {}
  void fileFinished(std::size_t /*position*/, const FileOutcome& /*outcome*/) override {}
  void batchCancelled() override { files_.updateFlashList(); }
  void batchEnded(BatchEnd end) override;

 private:
  FileListPanel& files_;
  Player& movie_;
};

}  // namespace tonvale
