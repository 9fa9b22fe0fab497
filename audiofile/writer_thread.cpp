#include "audiofile/writer_thread.h"

#include <algorithm>
#include <utility>

namespace tonvale::audio {
namespace {

// Blocks that may wait while the thread writes another. A block is at most
// two seconds of audio, so the file's progress, which counts blocks handed
// over, runs at most a few seconds ahead of the encoder.
constexpr std::size_t queuedBlocks = 2;
// Frames written at once, between two looks at an abandon.
constexpr std::size_t pieceFrames = 16384;

}  // namespace

WriterThread::WriterThread(std::unique_ptr<AudioWriter> writer, int channels,
                           std::function<void()> completeOutput)
    : channels_(static_cast<std::size_t>(std::max(channels, 1))),
      completeOutput_(std::move(completeOutput)),
      writer_(std::move(writer)),
      thread_([this] { run(); }) {}

WriterThread::~WriterThread() {
  abandon();
}

bool WriterThread::tryWrite(const float* samples, std::size_t frames) {
  std::unique_lock guard(lock_);
  rethrowFailure();
  if (queue_.size() >= queuedBlocks) return false;
  queue_.emplace_back(samples, samples + frames * channels_);
  guard.unlock();
  changed_.notify_all();
  return true;
}

void WriterThread::finish() {
  {
    const std::lock_guard guard(lock_);
    finishQueued_ = true;
  }
  changed_.notify_all();
}

bool WriterThread::done() {
  const std::lock_guard guard(lock_);
  rethrowFailure();
  return queue_.empty() && !busy_ && (!finishQueued_ || complete_);
}

void WriterThread::waitForProgress(std::chrono::milliseconds slice) {
  std::unique_lock guard(lock_);
  changed_.wait_for(guard, slice);
}

void WriterThread::abandon() noexcept {
  {
    const std::lock_guard guard(lock_);
    abandoned_ = true;
    queue_.clear();
    if (writer_) writer_->abandon();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  // A writer left behind by an abandon goes here, after its thread.
  writer_.reset();
}

void WriterThread::rethrowFailure() {
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WriterThread::run() {
  try {
    for (;;) {
      std::vector<float> block;
      {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return abandoned_ || !queue_.empty() || finishQueued_; });
        if (abandoned_) return;
        if (queue_.empty()) break;  // only the finish is left
        block = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
      }
      changed_.notify_all();  // room in the queue
      writeInPieces(block);
      {
        const std::lock_guard guard(lock_);
        busy_ = false;
      }
      changed_.notify_all();
    }
    writer_->finish();
    {
      // The writer lets go of the output (a WAV file's header is written
      // when it closes) before the output is completed.
      std::unique_ptr<AudioWriter> finished;
      const std::lock_guard guard(lock_);
      finished = std::move(writer_);
    }
    if (completeOutput_) completeOutput_();
    const std::lock_guard guard(lock_);
    complete_ = true;
  } catch (...) {
    const std::lock_guard guard(lock_);
    failure_ = std::current_exception();
    busy_ = false;
  }
  changed_.notify_all();
}

void WriterThread::writeInPieces(const std::vector<float>& block) {
  const std::size_t frames = block.size() / channels_;
  for (std::size_t at = 0; at < frames; at += pieceFrames) {
    {
      const std::lock_guard guard(lock_);
      if (abandoned_) return;
    }
    writer_->writeFrames(block.data() + at * channels_, std::min(pieceFrames, frames - at));
  }
}

}  // namespace tonvale::audio
