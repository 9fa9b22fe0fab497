#include "kestra/conversion/batch_driver.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <numeric>
#include <system_error>
#include <utility>

#include "audiofile/mp3_encoder_threads.h"
#include "audiofile/worker_budget.h"
#include "common/run_time_error.h"
#include "common/text_case.h"
#include "common/utf8_path.h"
#include "kestra/conversion/audio_lengths.h"
#include "kestra/conversion/failure_message.h"
#include "kestra/conversion/output_format_choice.h"
#include "kestra/platform/file_system.h"

namespace tonvale {
namespace {

constexpr int yieldsPerReport = 6;
constexpr int yieldsBeforeJob = 3;

// While files run side by side the user-interface thread waits for them in
// slices this long, and then handles its events: well inside the 50 ms a
// click may wait.
constexpr auto waitSlice = std::chrono::milliseconds(10);
// The progress goes out at most once per display frame.
constexpr auto reportInterval = std::chrono::milliseconds(16);

}  // namespace

BatchDriver::BatchDriver(FileList& list, BatchState& batch, DesktopServices desktop,
                         Questions& questions, const Settings& settings, JobRunner runJob)
    : list_(list),
      batch_(batch),
      desktop_(desktop),
      questions_(questions),
      runJob_(std::move(runJob)),
      settings_(settings),
      outputFor_([&settings](const std::string& source) {
        return outputPathFor(source, outputFormatFor(source, settings).extension, settings);
      }),
      plan_(outputFor_) {}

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
  shownBatch_ = 0;
  plan_.start(list_);
  for (BatchEvents* listener : listeners_) listener->batchStarted();
}

void BatchDriver::recordOutcome(std::size_t position, FileOutcome outcome) {
  list_.setOutcome(position, std::move(outcome));
  for (BatchEvents* listener : listeners_)
    listener->fileFinished(position, list_.outcome(position));
}

FileOutcome BatchDriver::clashOutcome(std::size_t position, const OutputClash& clash) const {
  FileOutcome outcome;
  outcome.kind = OutcomeKind::clash;
  outcome.source = list_.at(position);
  outcome.output = clash.output;
  outcome.error = clashText(clash);
  return outcome;
}

void BatchDriver::refuseClash(std::size_t position, const OutputClash& clash) {
  ++batch_.convertIndex;
  recordOutcome(position, clashOutcome(position, clash));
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
  questions_.ask(BatchStalled{number, description});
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
  if (sideBySide_) {
    reportCancelSideBySide();
  } else {
    updateProgress(0);
  }
  batch_.isIdle = true;
  // The cancel's report is the batch's last. A report that was waiting in
  // its yields when the cancel came, or the next step's, would show the
  // stopped batch going on.
  cancelReported_ = true;
  for (BatchEvents* listener : listeners_) listener->batchCancelled();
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
      result = runsSideBySide() ? runSideBySide() : runStep();
    } catch (const RunTimeError& error) {
      // stalled: isIdle stays clear, the bars stay as they are
      abandonRunningFiles();
      return stall(error.number(), error.description());
    } catch (const std::bad_alloc&) {
      abandonRunningFiles();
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
    // The record is complete before anyone hears of the end.
    endBatch(BatchEnd::complete);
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
  FileOutcome outcome = runJob_(outputFormatFor(path, settings_), path);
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

BatchDriver::RunningFile::RunningFile(RunningFile&& other) noexcept
    : position(other.position),
      worker(std::move(other.worker)),
      ready(std::move(other.ready)),
      holdsWorker(std::exchange(other.holdsWorker, false)) {}

BatchDriver::RunningFile::~RunningFile() {
  // The worker's job is cancelled and waited for before its budget goes back.
  worker.reset();
  if (holdsWorker) audio::giveWorker();
}

bool BatchDriver::runsSideBySide() const {
  return makeWorkerJob_ && audio::mp3Parallelism().encoders > 1 && list_.count() > 1 &&
         !std::cmp_greater(batch_.convertIndex, list_.count());
}

void BatchDriver::abandonRunningFiles() {
  for (RunningFile& file : running_)
    if (file.worker) file.worker->cancel();
  running_.clear();
  stopMeasuring_ = true;
  if (lengthsMeasured_.valid()) lengthsMeasured_.wait();
}

BatchDriver::StepResult BatchDriver::runSideBySide() {
  // Whatever leaves this function early (the process ending inside a yield,
  // a step's failure) takes the running files with it.
  struct Abandon {
    BatchDriver& driver;
    ~Abandon() {
      driver.abandonRunningFiles();
      driver.sideBySide_ = false;
    }
  } abandon{*this};
  sideBySide_ = true;
  setBarsVisible(true);
  stopMeasuring_ = false;
  lengths_.reset();
  std::vector<std::string> paths;
  for (std::size_t position = 1; position <= list_.count(); ++position)
    paths.push_back(list_.at(position));
  lengthsMeasured_ = std::async(std::launch::async, [this, paths = std::move(paths)] {
    return audioLengths(paths, stopMeasuring_);
  });
  reportSideBySide(true);

  nextToStart_ = static_cast<std::size_t>(batch_.convertIndex);
  for (;;) {
    if (!batch_.isIdle) {
      nextToStart_ = startFiles(nextToStart_);
    } else {
      for (RunningFile& file : running_)
        if (file.worker) file.worker->cancel();
    }
    const bool freed = settleFiles();
    if (running_.empty() && (batch_.isIdle || nextToStart_ > list_.count())) break;
    // A worker that came back goes to the next file at once, not after the
    // next wait: short files would otherwise run one at a time.
    if (freed && !batch_.isIdle && nextToStart_ <= list_.count()) continue;
    reportSideBySide(false);
    waitForWorkers();
  }
  if (batch_.isIdle) {
    // Every file that started has its outcome; the rest were not reached.
    batch_.convertIndex = 0;
    endBatch(BatchEnd::cancelled);
    return StepResult::stop;
  }
  batch_.convertIndex = static_cast<std::int32_t>(nextToStart_);
  // The bars end full: the last report may have come before the last file's end.
  reportSideBySide(true);
  return StepResult::goOn;
}

std::size_t BatchDriver::startFiles(std::size_t next) {
  while (next <= list_.count()) {
    plan_.extend(list_);
    if (file_system::fileExists(list_.at(next))) {
      if (const auto clash = plan_.clashFor(next, list_)) {
        RunningFile refused;
        refused.position = next;
        refused.ready = clashOutcome(next, *clash);
        running_.push_back(std::move(refused));
        ++next;
        continue;
      }
    }
    const std::string output = outputFor_(list_.at(next));
    if (!running_.empty() && mayMeetEarlierOutput(output)) break;
    if (!audio::takeWorker()) break;
    RunningFile file;
    file.position = next;
    file.output = output;
    file.holdsWorker = true;
    // A copy: the list may grow while the file runs, which moves its items.
    const std::string path = list_.at(next);
    for (BatchEvents* listener : listeners_) listener->fileStarted(next);
    file.worker = std::make_unique<FileWorker>(
        next, makeWorkerJob_(outputFormatFor(path, settings_), path), [this] { wakeUp(); });
    running_.push_back(std::move(file));
    ++next;
  }
  return next;
}

bool BatchDriver::handBackWorkers() {
  bool freed = false;
  for (RunningFile& file : running_) {
    if (file.holdsWorker && file.worker && file.worker->finished()) {
      file.holdsWorker = false;
      audio::giveWorker();
      freed = true;
    }
  }
  return freed;
}

bool BatchDriver::settleFiles() {
  bool freed = handBackWorkers();
  while (!running_.empty()) {
    const std::size_t position = running_.front().position;
    batch_.convertIndex = static_cast<std::int32_t>(position);
    if (FileWorker* worker = running_.front().worker.get(); worker && !worker->finished()) {
      if (!batch_.isIdle) askNextQuestion();
      return freed;
    }
    FileOutcome outcome = running_.front().worker ? running_.front().worker->outcome()
                                                  : std::move(*running_.front().ready);
    running_.pop_front();
    if (outcome.source.empty()) outcome.source = list_.at(position);
    if (outcome.kind == OutcomeKind::converted) plan_.written(position, outcome.output);
    batch_.convertIndex = static_cast<std::int32_t>(position + 1);
    recordOutcome(position, std::move(outcome));
    freed = true;
  }
  return freed;
}

void BatchDriver::askNextQuestion() {
  for (const RunningFile& file : running_) {
    FileWorker* worker = file.worker.get();
    if (!worker || worker->finished()) continue;
    const auto question = worker->question();
    if (!question) {
      // A file that has not begun converting may still ask first.
      if (!worker->converting()) return;
      continue;
    }
    // The bars and rows show where the files are as it opens, not a report
    // from before the last outcome.
    reportSideBySide(true);
    // The question holds only its own file: while it waits, the files below
    // go on and new ones start; their outcomes, questions and messages wait
    // for their turn in list order. The message box lets the event loop run:
    // a cancel or a quit may come in it, and only the worker itself is
    // known to be there afterwards.
    const Answer answer = questions_.ask(*question, [this] { keepOthersGoing(); });
    if (std::any_of(running_.begin(), running_.end(),
                    [worker](const RunningFile& still) { return still.worker.get() == worker; }))
      worker->answer(answer);
    if (meanwhileFailure_) std::rethrow_exception(std::exchange(meanwhileFailure_, nullptr));
    return;
  }
}

void BatchDriver::keepOthersGoing() noexcept {
  if (batch_.isIdle || meanwhileFailure_ || running_.empty()) return;
  try {
    handBackWorkers();
    nextToStart_ = startFiles(nextToStart_);
    reportSideBySide(false);
  } catch (...) {
    // Told once the question has its answer, as a failure of the step.
    meanwhileFailure_ = std::current_exception();
  }
}

bool BatchDriver::mayMeetEarlierOutput(const std::string& output) const {
  // The plan tells outputs apart by the files and folders that exist. What
  // it cannot know before an earlier output is written: a name there already
  // (a link, say) that becomes that output, or a folder that does not tell
  // letter case apart.
  std::error_code ignored;
  const auto status = std::filesystem::symlink_status(pathFromUtf8(output), ignored);
  if (std::filesystem::is_symlink(status)) return true;
  // A file there already is an earlier file's output only where that one's
  // name reaches it too (another letter case, a linked folder, a hard link);
  // otherwise it is an old output, replaced like any other, and converting a
  // folder again still runs its files side by side.
  if (std::filesystem::exists(status) &&
      std::any_of(running_.begin(), running_.end(), [&](const RunningFile& earlier) {
        std::error_code unknown;
        const bool same = !earlier.output.empty() &&
                          std::filesystem::equivalent(pathFromUtf8(output),
                                                      pathFromUtf8(earlier.output), unknown);
        return same || (unknown && std::filesystem::exists(std::filesystem::symlink_status(
                                       pathFromUtf8(earlier.output), ignored)));
      }))
    return true;
  return std::any_of(running_.begin(), running_.end(), [&](const RunningFile& earlier) {
    return !earlier.output.empty() && equalsIgnoringAsciiCase(earlier.output, output);
  });
}

std::vector<double> BatchDriver::fileWeights() {
  if (!lengths_ && lengthsMeasured_.valid() &&
      lengthsMeasured_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    lengths_ = lengthsMeasured_.get();
  std::vector<double> weights(list_.count(), 1.0);
  if (!lengths_) return weights;
  const double known = std::accumulate(lengths_->begin(), lengths_->end(), 0.0);
  if (known <= 0) return weights;
  // A file added during the batch, or one that cannot be read, weighs as
  // much as the measured files do on average.
  const double average = known / static_cast<double>(lengths_->size());
  for (std::size_t i = 0; i < weights.size(); ++i)
    weights[i] = i < lengths_->size() && (*lengths_)[i] > 0 ? (*lengths_)[i] : average;
  return weights;
}

double BatchDriver::audioShareDone(const std::vector<double>& running) {
  const std::vector<double> weights = fileWeights();
  double done = 0;
  double total = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    total += weights[i];
    if (list_.outcome(i + 1).kind != OutcomeKind::none) {
      done += weights[i];
    } else if (i < running.size() && running[i] > 0) {
      done += weights[i] * running[i];
    }
  }
  return total > 0 ? std::min(1.0, done / total) : 0.0;
}

void BatchDriver::reportCancelSideBySide() {
  for (int i = 0; i < yieldsPerReport; ++i) desktop_.session.yield();
  if (cancelReported_) return;
  // What was finished, by its audio: the files that have their outcome.
  BatchProgress progress;
  progress.fileCount = list_.count();
  progress.position = static_cast<std::size_t>(std::max(batch_.convertIndex, 1));
  progress.running.assign(progress.fileCount, -1.0);
  progress.batch = audioShareDone({});
  for (BatchEvents* listener : listeners_) listener->progress(progress);
}

void BatchDriver::reportSideBySide(bool now) {
  const auto time = std::chrono::steady_clock::now();
  if (cancelReported_ || (!now && time - lastReport_ < reportInterval)) return;
  lastReport_ = time;
  BatchProgress progress;
  progress.fileCount = list_.count();
  progress.position = static_cast<std::size_t>(std::max(batch_.convertIndex, 1));
  progress.running.assign(progress.fileCount, -1.0);
  for (const RunningFile& file : running_) {
    if (!file.worker || file.position > progress.fileCount) continue;
    const double share =
        file.worker->finished() ? 1.0 : std::clamp(file.worker->fraction(), 0.0, 1.0);
    progress.running[file.position - 1] = share;
  }
  if (progress.position <= progress.fileCount)
    progress.file = std::max(progress.running[progress.position - 1], 0.0);
  // Files that join the running batch make its audio longer; the bar waits
  // for the work to catch up rather than move back.
  progress.batch = std::max(audioShareDone(progress.running), shownBatch_);
  shownBatch_ = progress.batch;
  for (BatchEvents* listener : listeners_) listener->progress(progress);
}

void BatchDriver::wakeUp() {
  {
    const std::lock_guard guard(wakeLock_);
    wakeCalled_ = true;
  }
  woken_.notify_all();
}

void BatchDriver::waitForWorkers() {
  {
    std::unique_lock guard(wakeLock_);
    woken_.wait_for(guard, waitSlice, [this] { return wakeCalled_; });
    wakeCalled_ = false;
  }
  desktop_.session.yieldWhileWaiting();
}

void BatchDriver::setBarsVisible(bool visible) {
  desktop_.window.setProgressVisible(ProgressBar::pro, visible);
  desktop_.window.setProgressVisible(ProgressBar::proAll, visible);
}

}  // namespace tonvale
