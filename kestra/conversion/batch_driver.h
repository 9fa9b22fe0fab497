#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kestra/conversion/batch_state.h"
#include "kestra/conversion/conversion_job.h"
#include "kestra/conversion/file_worker.h"
#include "kestra/conversion/output_plan.h"
#include "kestra/conversion/progress_reporter.h"
#include "kestra/filelist/file_list.h"
#include "kestra/platform/batch_events.h"
#include "kestra/platform/desktop_services.h"
#include "kestra/platform/questions.h"

namespace tonvale {

// Runs one conversion job on a source path and tells how it ended. The main
// window wires it to encodeToMp3/decodeToWav with its audio objects.
using JobRunner =
    std::function<FileOutcome(const audio::OutputFormat& format, const std::string& path)>;

// Prepares one file's job to run on a worker thread, on the user-interface
// thread, with audio objects of its own and the settings as they are now.
using WorkerJobMaker =
    std::function<WorkerJob(const audio::OutputFormat& format, const std::string& path)>;

// Converts the file list's items one after another on the user-interface
// thread. It yields to the event loop at fixed points; every movie command
// that arrives there runs to its end before the batch goes on, and "cancel"
// stops the batch through BatchState::isIdle. Each file's outcome goes into
// the list's record; the outcomes and the progress, as numbers, go to the
// listeners, which show them (the movie's texts and the bars are one of
// them). Before a file is converted the driver checks the batch's plan of
// outputs (output_plan.h): a file whose output would replace a listed file,
// or another file's output, is not converted and ends as a clash, without
// any question.
class BatchDriver : public ProgressReporter {
 public:
  // `settings` choose where each file's output goes, as the jobs build it.
  // `questions` answers the files' questions and is told when a step fails.
  BatchDriver(FileList& list, BatchState& batch, DesktopServices desktop, Questions& questions,
              const Settings& settings, JobRunner runJob);

  // Told of every batch's start, each file's outcome and the batch's end, in
  // the order they were added. Listeners outlive the driver.
  void addListener(BatchEvents& listener) { listeners_.push_back(&listener); }

  // Lets a batch of several files run as many of them at once as the
  // process's worker budget allows (audiofile/worker_budget.h); without it,
  // or with a budget of one, files run one after another through the
  // JobRunner. Side by side, the files' questions and messages are shown on
  // this thread one at a time in list order, and their outcomes are
  // recorded in list order, while the files behind go on.
  void runFilesSideBySide(WorkerJobMaker makeJob) { makeWorkerJob_ = std::move(makeJob); }

  // Stops every file running side by side and waits for them, their
  // unfinished outputs discarded: for a quit in the middle of a batch.
  void abandonRunningFiles();

  // "startconversion": only while idle. Starts from item 1.
  void start();

  // "cancel": only while a batch runs (or is stalled after a failure).
  void cancel();

  // The progress of the current file and of the batch, to the listeners;
  // nothing once the batch's cancel has reported.
  void updateProgress(double fileFraction) override;

 private:
  enum class StepResult { goOn, stop };

  // Runs the batch steps in a loop until the batch completes, is cancelled or
  // a step fails (the batch then stalls until "cancel").
  void convertAll();
  StepResult runStep();
  void setBarsVisible(bool visible);
  void beginBatch();
  void recordOutcome(std::size_t position, FileOutcome outcome);
  // The file at `position` must not write its output: it ends as a clash,
  // as a job that finished would.
  void refuseClash(std::size_t position, const OutputClash& clash);
  // Marks what the batch left undone and tells the listeners it ended. A
  // stalled batch's current file failed with `failure`.
  void endBatch(BatchEnd end, const std::string& failure = {});
  // Runs a step's failure message and ends the batch as stalled.
  void stall(int number, const std::string& description);

  // One file of a batch that runs files side by side, in list order: its
  // worker, or the outcome it has without one (a clash).
  struct RunningFile {
    std::size_t position = 0;
    std::string output;  // where its job writes
    std::unique_ptr<FileWorker> worker;
    std::optional<FileOutcome> ready;
    bool holdsWorker = false;  // a worker of the budget, given back when its job ends
    RunningFile() = default;
    RunningFile(RunningFile&& other) noexcept;
    RunningFile& operator=(RunningFile&&) = delete;
    ~RunningFile();
  };

  [[nodiscard]] bool runsSideBySide() const;
  StepResult runSideBySide();
  // Starts files from `next` on while the budget has workers; returns the
  // first position not started.
  std::size_t startFiles(std::size_t next);
  // Shows the next question (askNextQuestion), hands back the workers of
  // files that ended, and records the outcomes that are next in list order;
  // says whether a worker came back or an outcome was recorded.
  bool settleFiles();
  // Gives the workers of the files that ended back to the budget; says
  // whether one came back.
  bool handBackWorkers();
  // While a question waits for its answer: the files below go on, new ones
  // start, the bars follow. Outcomes and further questions wait.
  void keepOthersGoing() noexcept;
  // The share of the batch's audio done: the files with their outcome, and
  // `running` (by list position) of the others.
  [[nodiscard]] double audioShareDone(const std::vector<double>& running);
  // The cancel's report when files ran side by side: the finished files'
  // share of the audio.
  void reportCancelSideBySide();
  // Shows one question a running file waits on: the first in list order,
  // and only once every file before it has begun converting, so that each
  // file's missing source or overwrite question comes in list order while
  // the files before it go on.
  void askNextQuestion();
  void reportSideBySide(bool now);
  void waitForWorkers();
  void wakeUp();
  // Whether the file at `position` must wait until every file before it has
  // its outcome: its output might turn out to be one of theirs.
  [[nodiscard]] bool mayMeetEarlierOutput(const std::string& output) const;
  [[nodiscard]] FileOutcome clashOutcome(std::size_t position, const OutputClash& clash) const;
  [[nodiscard]] std::vector<double> fileWeights();

  FileList& list_;
  BatchState& batch_;
  DesktopServices desktop_;
  Questions& questions_;
  JobRunner runJob_;
  const Settings& settings_;
  std::function<std::string(const std::string& source)> outputFor_;
  WorkerJobMaker makeWorkerJob_;
  OutputPlan plan_;
  std::mutex wakeLock_;
  std::condition_variable woken_;
  bool wakeCalled_ = false;
  std::chrono::steady_clock::time_point lastReport_{};
  // The batch's share last shown while files run side by side.
  double shownBatch_ = 0;
  // The batch runs its files side by side (it is in runSideBySide).
  bool sideBySide_ = false;
  // The next list position to start, while files run side by side.
  std::size_t nextToStart_ = 1;
  // What failed while a question waited, to be thrown once it is answered.
  std::exception_ptr meanwhileFailure_;
  // The listed files' audio lengths, measured beside the batch for its bar.
  std::atomic<bool> stopMeasuring_{false};
  std::future<std::vector<double>> lengthsMeasured_;
  std::optional<std::vector<double>> lengths_;
  // Last, so that the workers end before what they wake.
  std::deque<RunningFile> running_;
  std::vector<BatchEvents*> listeners_;
  // convertAll is on the stack: a cancelled batch is still unwinding its
  // current job while commands run inside one of its yields.
  bool converting_ = false;
  // "startconversion" that arrived while a cancelled batch was unwinding; the
  // unwinding batch starts over from item 1 once its job has let go.
  bool restartRequested_ = false;
  // The cancel of the running batch has made its report.
  bool cancelReported_ = false;
};

}  // namespace tonvale
