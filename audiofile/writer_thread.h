#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audiofile/audio_writer.h"

namespace tonvale::audio {

// Runs an AudioWriter on a thread of its own, so that the thread that feeds
// it (the user-interface thread, in the converter) never waits for an
// encoder longer than it chooses: blocks queue up to a small bound, and the
// feeder waits for room, or for the end, in slices of its own length.
class WriterThread {
 public:
  // `channels`: the samples of a frame. `completeOutput` runs on the thread
  // once the writer has finished and is gone (it makes the output durable
  // and puts it in place).
  WriterThread(std::unique_ptr<AudioWriter> writer, int channels,
               std::function<void()> completeOutput);
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Queues a copy of `frames` whole frames; false, with nothing queued, while
  // the queue is full. Throws what the thread failed with.
  [[nodiscard]] bool tryWrite(const float* samples, std::size_t frames);
  // After the last block: the writer finishes, then the output is completed.
  void finish();
  // Whether everything queued is written and, after finish(), complete.
  // Throws what the thread failed with.
  [[nodiscard]] bool done();
  // Returns after `slice`, or sooner when the thread has made progress.
  void waitForProgress(std::chrono::milliseconds slice);
  // Drops what waits, asks the writer to stop soon and returns once the
  // thread has ended. The output is to be discarded afterwards.
  void abandon() noexcept;

 private:
  void run();
  // Writes one block in pieces, so that an abandon is seen between them.
  void writeInPieces(const std::vector<float>& block);
  void rethrowFailure();

  const std::size_t channels_;
  std::function<void()> completeOutput_;

  std::mutex lock_;
  std::condition_variable changed_;
  std::unique_ptr<AudioWriter> writer_;  // reset on the thread when finished
  std::deque<std::vector<float>> queue_;
  bool finishQueued_ = false;
  bool complete_ = false;
  bool abandoned_ = false;
  bool busy_ = false;  // the thread writes a block taken from the queue
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace tonvale::audio
