#pragma once

#include <cstddef>

#include "kestra/platform/batch_events.h"
#include "kestra/platform/player.h"
#include "kestra/platform/window_control.h"

namespace tonvale {

// The batch's progress as the movie and the window's bars show it: the
// current file in whole percent (_root._root.currFPV and the bar Pro), the
// batch as the finished files' share plus the file's whole percent over the
// count (_root.overAllProgValue with the user's decimal separator, and the
// bar ProAll).
class ProgressView : public BatchEvents {
 public:
  ProgressView(Player& movie, WindowControl& window) : movie_(movie), window_(window) {}

  void batchStarted() override {}
  void progress(const BatchProgress& progress) override;
  void fileFinished(std::size_t /*position*/, const FileOutcome& /*outcome*/) override {}
  void batchEnded(BatchEnd /*end*/) override {}

 private:
  Player& movie_;
  WindowControl& window_;
};

}  // namespace tonvale
