#pragma once

#include <cstddef>
#include <string>

#include "kestra/platform/batch_events.h"
#include "kestra/platform/player.h"
#include "kestra/platform/window_control.h"

namespace tonvale {

// The batch's progress as the movie and the window's bars show it: the
// current file in whole percent (_root._root.currFPV and the bar Pro), the
// batch as the finished files' share plus the file's whole percent over the
// count (_root.overAllProgValue with the user's decimal separator, and the
// bar ProAll). While files run side by side, every running file's whole
// percent goes out in list order (_root.mainData.filePercents), the current
// file is the first running one and the batch is the share of its audio done.
class ProgressView : public BatchEvents {
 public:
  ProgressView(Player& movie, WindowControl& window) : movie_(movie), window_(window) {}

  void batchStarted() override { sendFilePercents({}); }
  void progress(const BatchProgress& progress) override;
  void fileFinished(std::size_t /*position*/, const FileOutcome& /*outcome*/) override {}
  void batchEnded(BatchEnd /*end*/) override { sendFilePercents({}); }

 private:
  // Only a change goes out: the value is sent at most as often as the
  // progress, and the movie redraws the rows for a new value only.
  void sendFilePercents(const std::string& text);

  Player& movie_;
  WindowControl& window_;
  std::string filePercents_;
};

}  // namespace tonvale
