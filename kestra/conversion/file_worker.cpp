/*
 * Runs one file's conversion job on a thread of its own and relays its questions to the
 * user-interface thread. Seat turns the worker into the Questions, Session and ProgressReporter
 * the job is handed. The job's ask blocks on a condition variable until answer or cancel wakes it,
 * while the user-interface thread polls question(). run stores the outcome under the lock, then
 * sets finished and calls wake.
 */
#include "kestra/conversion/file_worker.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "common/run_time_error.h"

namespace tonvale {

// What the job sees of the program from its thread: questions go to the
// worker's question, yields only look whether the batch was cancelled, and
// the progress lands in the worker's share.
class FileWorker::Seat final : public Questions, public Session, public ProgressReporter {
 public:
  Seat(FileWorker& worker, BatchState& batch) : worker_(worker), batch_(batch) {}

  using Questions::ask;
  // The user-interface thread puts the question; this thread only waits.
  Answer ask(const Question& question, const std::function<void()>& /*meanwhile*/) override {
    return worker_.ask(question);
  }

  // Copies the worker's cancel flag into the job's own BatchState, which the job checks at its
  // next block or wait.
  void yield() override { batch_.isIdle = worker_.cancelled_.load(); }
  bool anotherCopyRunning() override { return false; }
  std::string programFolder() override { return {}; }
  [[noreturn]] void endProcess() override { std::abort(); }

  // The job reports progress only once it converts: past its first
  // messages (a missing source, the overwrite question).
  void updateProgress(double fileFraction) override {
    worker_.fraction_.store(fileFraction);
    worker_.converting_.store(true);
  }

 private:
  FileWorker& worker_;
  BatchState& batch_;
};

FileWorker::FileWorker(std::size_t position, WorkerJob job, std::function<void()> wake)
    : position_(position), wake_(std::move(wake)) {
  // The thread starts here, and run uses the other members; thread_ is declared last, so they are
  // all initialised first.
  thread_ = std::thread([this, job = std::move(job)]() mutable { run(std::move(job)); });
}

FileWorker::~FileWorker() {
  // Cancelling first wakes a job waiting on a question; joining without it could wait forever.
  cancel();
  if (thread_.joinable()) thread_.join();
}

void FileWorker::run(WorkerJob job) {
  BatchState batch;
  batch.isIdle = cancelled_.load();
  batch.convertIndex = static_cast<std::int32_t>(position_);
  Seat seat(*this, batch);
  FileOutcome outcome;
  outcome.kind = OutcomeKind::failed;
  try {
    outcome = job(seat, seat, batch, seat);
  } catch (const RunTimeError& error) {
    outcome.error = error.description();
  } catch (const std::exception& error) {
    outcome.error = error.what();
  }
  {
    const std::lock_guard guard(lock_);
    if (answeredByCancel_ && outcome.kind == OutcomeKind::kept)
      outcome.kind = OutcomeKind::cancelled;
    outcome_ = std::move(outcome);
  }
  // Set only after outcome_ is stored, so a poller that sees finished reads the final outcome.
  finished_.store(true);
  wake_();
}

Answer FileWorker::ask(Question question) {
  // Output questions fall back to keep, so a cancel never replaces a file.
  const Answer unasked = std::holds_alternative<OutputExists>(question) ||
                                 std::holds_alternative<OutputAppeared>(question)
                             ? Answer::keep
                             : Answer::understood;
  std::unique_lock guard(lock_);
  if (cancelled_.load()) {
    answeredByCancel_ = true;
    return unasked;
  }
  question_ = std::move(question);
  // Clearing the old answer keeps it from ending this wait.
  answer_.reset();
  // Unlocked before wake, so the woken thread can call question() or answer() without blocking.
  guard.unlock();
  wake_();
  guard.lock();
  answered_.wait(guard, [this] { return answer_.has_value() || cancelled_.load(); });
  question_.reset();
  if (answer_) return *answer_;
  answeredByCancel_ = true;
  return unasked;
}

std::optional<Question> FileWorker::question() {
  const std::lock_guard guard(lock_);
  if (answer_) return std::nullopt;
  return question_;
}

void FileWorker::answer(Answer answer) {
  {
    const std::lock_guard guard(lock_);
    if (!question_) return;
    answer_ = answer;
  }
  answered_.notify_all();
}

void FileWorker::cancel() {
  {
    const std::lock_guard guard(lock_);
    // Stored under the lock so that a waiter in ask cannot test the flag and then miss the notify.
    cancelled_.store(true);
  }
  answered_.notify_all();
}

FileOutcome FileWorker::outcome() {
  const std::lock_guard guard(lock_);
  return outcome_;
}

}  // namespace tonvale
