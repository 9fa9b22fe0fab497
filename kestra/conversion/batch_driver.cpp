#include "kestra/conversion/batch_driver.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <utility>

#include "common/run_time_error.h"
#include "common/text_conversion.h"
#include "kestra/conversion/failure_message.h"
#include "kestra/conversion/percent_text.h"
#include "kestra/platform/file_system.h"
#include "kestra/platform/movie_variables.h"

namespace tonvale {
namespace {

constexpr int yieldsPerReport = 6;
constexpr int yieldsBeforeJob = 3;

const OutputFormat& formatFor(const std::string& path) {
  std::string extension = file_system::extensionName(path);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "wav" ? mp3Output : wavOutput;
}

}  // namespace

BatchDriver::BatchDriver(FileList& list, FileListPanel& listPanel, BatchState& batch, Player& movie,
                         DesktopServices desktop, JobRunner runJob)
    : list_(list),
      listPanel_(listPanel),
      batch_(batch),
      movie_(movie),
      desktop_(desktop),
      runJob_(std::move(runJob)) {}

void BatchDriver::start() {
  if (!batch_.isIdle) return;
  if (converting_) {
    // Starting a second batch here would run it inside the first one's yield,
    // on the audio objects its cancelled job still holds open.
    restartRequested_ = true;
    return;
  }
  batch_.convertIndex = 1;
  batch_.isIdle = false;
  convertAll();
}

void BatchDriver::cancel() {
  if (batch_.isIdle) return;
  setBarsVisible(false);
  desktop_.window.redrawNow();
  updateProgress(0);
  batch_.isIdle = true;
  listPanel_.updateFlashList();
}

void BatchDriver::convertAll() {
  converting_ = true;
  struct Unwound {
    bool& flag;
    ~Unwound() { flag = false; }
  } unwound{converting_};

  for (;;) {
    StepResult result = StepResult::stop;
    try {
      result = runStep();
    } catch (const RunTimeError& error) {
      showFailureMessage(desktop_.dialogs, error.number(), error.description());
      restartRequested_ = false;
      return;  // stalled: isIdle stays clear, the bars stay as they are
    } catch (const std::bad_alloc&) {
      showFailureMessage(desktop_.dialogs, error_number::outOfMemory, "Out of memory");
      restartRequested_ = false;
      return;
    }
    if (result == StepResult::goOn) continue;
    if (!restartRequested_ || !batch_.isIdle) return;
    restartRequested_ = false;
    batch_.convertIndex = 1;
    batch_.isIdle = false;
  }
}

BatchDriver::StepResult BatchDriver::runStep() {
  if (std::cmp_greater(batch_.convertIndex, list_.count())) {
    movie_.setVariable(movie_variable::conversionComplete, "1");
    setBarsVisible(false);
    batch_.isIdle = true;
    return StepResult::stop;
  }
  setBarsVisible(true);
  updateProgress(0);
  for (int i = 0; i < yieldsBeforeJob; ++i) desktop_.session.yield();
  if (batch_.isIdle) return StepResult::stop;

  // A copy: the list may grow during the job, which moves its items.
  const std::string path = list_.at(static_cast<std::size_t>(batch_.convertIndex));
  return runJob_(formatFor(path), path) == JobEnding::finished ? StepResult::goOn
                                                               : StepResult::stop;
}

void BatchDriver::updateProgress(std::int16_t percent) {
  for (int i = 0; i < yieldsPerReport; ++i) desktop_.session.yield();
  const double count = static_cast<double>(list_.count());
  // The list never shrinks during a batch; only a cancel outside one could
  // meet an empty list, and then there is no batch to measure.
  const double overall =
      count == 0 ? 0.0 : (batch_.convertIndex - 1) / count * 100.0 + percent / count;
  movie_.setVariable(movie_variable::overAllProgValue, percentText(overall));
  movie_.setVariable(movie_variable::currFPV, integerToText(percent));
  desktop_.window.setProgressValue(ProgressBar::pro, static_cast<float>(percent));
  desktop_.window.setProgressValue(ProgressBar::proAll, static_cast<float>(overall));
}

void BatchDriver::setBarsVisible(bool visible) {
  desktop_.window.setProgressVisible(ProgressBar::pro, visible);
  desktop_.window.setProgressVisible(ProgressBar::proAll, visible);
}

}  // namespace tonvale
