#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "kestra/conversion/batch_state.h"
#include "kestra/conversion/progress_reporter.h"
#include "kestra/platform/file_outcome.h"
#include "kestra/platform/questions.h"
#include "kestra/platform/session.h"

namespace tonvale {

// One file's conversion, ready to run on a thread of its own: everything it
// reads is its own (its audio objects, a copy of the settings), and it meets
// the person, the event loop, the batch's state and the progress only
// through the four it is handed.
using WorkerJob = std::function<FileOutcome(Questions& questions, Session& session,
                                            BatchState& batch, ProgressReporter& progress)>;

// Runs one file's job on its own thread while the user-interface thread goes
// on. The job's questions wait until that thread answers them (answer),
// so that the batch can show them one at a time and in list order; its
// progress and its end are read by polling. Destroying a worker cancels its
// job and waits for it: nothing of the job outlives the worker.
class FileWorker {
 public:
  // `wake` is called, on the worker's thread, whenever the job has asked a
  // question or ended.
  FileWorker(std::size_t position, WorkerJob job, std::function<void()> wake);
  ~FileWorker();
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;

  [[nodiscard]] std::size_t position() const { return position_; }
  // The share of the file's work done, 0 to 1.
  [[nodiscard]] double fraction() const { return fraction_.load(); }
  [[nodiscard]] bool finished() const { return finished_.load(); }
  // Whether the job has begun converting: every message it shows before
  // that (a missing source, the overwrite question) has been answered.
  [[nodiscard]] bool converting() const { return converting_.load(); }

  // The question the job waits on, if any.
  [[nodiscard]] std::optional<Question> question();
  void answer(Answer answer);

  // Stops the job as a cancel does, at its next block or wait; a question it
  // waits on, or asks from now on, is answered "keep" (or "understood")
  // without being put.
  void cancel();

  // Once finished: how the job ended. A file that was kept only because the
  // cancel answered its overwrite question counts as cancelled.
  [[nodiscard]] FileOutcome outcome();

 private:
  class Seat;

  void run(WorkerJob job);
  Answer ask(Question question);

  std::size_t position_;
  std::function<void()> wake_;
  std::atomic<double> fraction_{0};
  std::atomic<bool> finished_{false};
  std::atomic<bool> converting_{false};
  std::atomic<bool> cancelled_{false};

  std::mutex lock_;
  std::condition_variable answered_;
  std::optional<Question> question_;
  std::optional<Answer> answer_;
  bool answeredByCancel_ = false;
  FileOutcome outcome_;

  std::thread thread_;
};

}  // namespace tonvale
