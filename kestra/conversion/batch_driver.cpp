#include "kestra/conversion/batch_driver.h"

#include <algorithm>
#include <new>
#include <utility>

#include "common/run_time_error.h"
#include "filetypes/convertible_types.h"
#include "kestra/conversion/failure_message.h"
#include "kestra/platform/file_system.h"
#include "kestra/platform/movie_variables.h"

namespace tonvale {
namespace {

constexpr int yieldsPerReport = 6;
constexpr int yieldsBeforeJob = 3;

const OutputFormat& formatFor(const std::string& path) {
  return jobForExtension(file_system::extensionName(path)) == ConversionJob::encodeToMp3
             ? mp3Output
             : wavOutput;
}

}  // namespace

BatchDriver::BatchDriver(FileList& list, FileListPanel& listPanel, BatchState& batch, Player& movie,
                         DesktopServices desktop, const Settings& settings, JobRunner runJob)
    : list_(list),
      listPanel_(listPanel),
      batch_(batch),
      movie_(movie),
      desktop_(desktop),
      runJob_(std::move(runJob)),
      plan_([&settings](const std::string& source) {
        return outputPathFor(source, formatFor(source).extension, settings);
      }) {}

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
  beginBatch();
  convertAll();
}

void BatchDriver::beginBatch() {
  list_.clearOutcomes();
  cancelReported_ = false;
  plan_.start(list_);
  for (BatchEvents* listener : listeners_) listener->batchStarted();
}

void BatchDriver::recordOutcome(std::size_t position, FileOutcome outcome) {
  list_.setOutcome(position, std::move(outcome));
  for (BatchEvents* listener : listeners_)
    listener->fileFinished(position, list_.outcome(position));
}

void BatchDriver::refuseClash(std::size_t position, const OutputClash& clash) {
  FileOutcome outcome;
  outcome.kind = OutcomeKind::clash;
  outcome.source = list_.at(position);
  outcome.output = clash.output;
  outcome.error = clashText(clash);
  ++batch_.convertIndex;
  recordOutcome(position, std::move(outcome));
}

void BatchDriver::endBatch(BatchEnd end, const std::string& failure) {
  for (std::size_t position = 1; position <= list_.count(); ++position) {
    if (list_.outcome(position).kind != OutcomeKind::none) continue;
    const bool current = std::cmp_equal(position, batch_.convertIndex);
    FileOutcome outcome;
    outcome.kind = OutcomeKind::notReached;
    outcome.source = list_.at(position);
    if (current && end == BatchEnd::stalled) {
      outcome.kind = OutcomeKind::failed;
      outcome.error = failure;
    } else if (current && end == BatchEnd::cancelled) {
      outcome.kind = OutcomeKind::cancelled;
    }
    list_.setOutcome(position, std::move(outcome));
  }
  for (BatchEvents* listener : listeners_) listener->batchEnded(end);
}

void BatchDriver::stall(int number, const std::string& description) {
  showFailureMessage(desktop_.dialogs, number, description);
  restartRequested_ = false;
  // Whatever fails while the record is told goes the way of the step's own
  // failure: the message is out, and the batch waits for a cancel.
  try {
    endBatch(BatchEnd::stalled, failureMessageText(number, description));
  } catch (const RunTimeError&) {
  }
}

void BatchDriver::cancel() {
  if (batch_.isIdle) return;
  setBarsVisible(false);
  desktop_.window.redrawNow();
  updateProgress(0);
  batch_.isIdle = true;
  // The cancel's report is the batch's last. A report that was waiting in
  // its yields when the cancel came, or the next step's, would show the
  // stopped batch going on.
  cancelReported_ = true;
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
      // stalled: isIdle stays clear, the bars stay as they are
      return stall(error.number(), error.description());
    } catch (const std::bad_alloc&) {
      return stall(error_number::outOfMemory, "Out of memory");
    }
    if (result == StepResult::goOn) continue;
    if (!restartRequested_ || !batch_.isIdle) return;
    restartRequested_ = false;
    batch_.convertIndex = 1;
    batch_.isIdle = false;
    beginBatch();
  }
}

BatchDriver::StepResult BatchDriver::runStep() {
  if (std::cmp_greater(batch_.convertIndex, list_.count())) {
    // The record is complete before the movie hears of the end.
    endBatch(BatchEnd::complete);
    movie_.setVariable(movie_variable::conversionComplete, "1");
    setBarsVisible(false);
    batch_.isIdle = true;
    return StepResult::stop;
  }
  setBarsVisible(true);
  updateProgress(0);
  for (int i = 0; i < yieldsBeforeJob; ++i) desktop_.session.yield();
  if (batch_.isIdle) {
    endBatch(BatchEnd::cancelled);
    return StepResult::stop;
  }

  const auto position = static_cast<std::size_t>(batch_.convertIndex);
  // Files added during the batch are planned as the batch reaches them, and
  // the check is made with the output path the job is about to build.
  // A missing source is the job's to report.
  plan_.extend(list_);
  if (file_system::fileExists(list_.at(position))) {
    if (const auto clash = plan_.clashFor(position, list_)) {
      refuseClash(position, *clash);
      return StepResult::goOn;
    }
  }
  // A copy: the list may grow during the job, which moves its items.
  const std::string path = list_.at(position);
  for (BatchEvents* listener : listeners_) listener->fileStarted(position);
  FileOutcome outcome = runJob_(formatFor(path), path);
  const bool cancelled = outcome.kind == OutcomeKind::cancelled;
  if (outcome.kind == OutcomeKind::converted) plan_.written(position, outcome.output);
  recordOutcome(position, std::move(outcome));
  if (!cancelled) return StepResult::goOn;
  endBatch(BatchEnd::cancelled);
  return StepResult::stop;
}

void BatchDriver::updateProgress(double fileFraction) {
  for (int i = 0; i < yieldsPerReport; ++i) desktop_.session.yield();
  if (cancelReported_) return;
  BatchProgress progress;
  progress.position = static_cast<std::size_t>(std::max(batch_.convertIndex, 1));
  progress.fileCount = list_.count();
  progress.file = std::clamp(fileFraction, 0.0, 1.0);
  // The list never shrinks during a batch; only a cancel outside one could
  // meet an empty list, and then there is no batch to measure.
  if (progress.fileCount > 0) {
    progress.batch = std::min(1.0, (static_cast<double>(progress.position - 1) + progress.file) /
                                       static_cast<double>(progress.fileCount));
  }
  for (BatchEvents* listener : listeners_) listener->progress(progress);
}

void BatchDriver::setBarsVisible(bool visible) {
  desktop_.window.setProgressVisible(ProgressBar::pro, visible);
  desktop_.window.setProgressVisible(ProgressBar::proAll, visible);
}

}  // namespace tonvale
