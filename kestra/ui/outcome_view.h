#pragma once

#include <cstddef>

#include "kestra/filelist/file_list.h"
#include "kestra/platform/batch_events.h"
#include "kestra/platform/player.h"

namespace tonvale {

// Shows the batch's outcomes in the movie: each file's outcome and the
// summary go out after every file and when the batch ends (before the movie
// hears that it is complete); the list sends them too.
class OutcomeView : public BatchEvents {
 public:
  OutcomeView(const FileList& list, Player& movie) : list_(list), movie_(movie) {}

  void batchStarted() override;
  void fileFinished(std::size_t position, const FileOutcome& outcome) override;
  void batchEnded(BatchEnd end) override;

 private:
  const FileList& list_;
  Player& movie_;
};

}  // namespace tonvale
