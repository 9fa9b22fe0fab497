#include "audiofile/lame/parallel_mp3_writer.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "audiofile/audio_errors.h"
#include "audiofile/lame/plain_mp3_writer.h"
#include "audiofile/lame/segment_encoding.h"
#include "audiofile/lame/stereo_mixdown.h"
#include "audiofile/lame/stream_assembler.h"
#include "audiofile/worker_budget.h"
#include "common/run_time_error.h"

namespace tonvale::audio::lame {
namespace {

// Frames each segment's encoder makes before its share, so that its analysis
// of the audio has settled where the kept frames begin.
constexpr std::uint64_t primingFrames = 12;
// Frames on either side of a segment boundary that both encoders make; the
// join falls among them.
constexpr std::uint64_t joinWindow = 4;
// Audio after the last frame kept, for the encoder's look-ahead.
constexpr std::uint64_t lookAheadFrames = 2;

class ParallelMp3Writer final : public AudioWriter {
 public:
  ParallelMp3Writer(TemporaryOutput& output, const Mp3EncoderSettings& settings, int rate,
                    int channels, LameHandle encoder, const Mp3Parallelism& parallelism,
                    std::optional<ReplayGain> replayGain)
      : output_(output),
        settings_(settings),
        rate_(rate),
        channels_(channels),
        encoderChannels_(std::min(channels, 2)),
        frameSamples_(static_cast<std::uint64_t>(lame_get_framesize(encoder.get()))),
        encoderDelay_(lame_get_encoder_delay(encoder.get())),
        encoders_(static_cast<std::size_t>(std::max(parallelism.encoders, 1))),
        segmentFrames_(static_cast<std::uint64_t>(parallelism.segmentFrames)),
        onJoin_(parallelism.onJoin),
        spare_(std::move(encoder)),
        replayGain_(std::move(replayGain)) {
    buffer_.reserve(static_cast<std::size_t>(segmentInputFrames(0) * frameSamples_) *
                    static_cast<std::size_t>(encoderChannels_));
  }

  ~ParallelMp3Writer() override {
    cancelled_ = true;
    for (auto& running : running_) running->thread.join();
    for (; workersHeld_ > 0; --workersHeld_) giveWorker();
  }

  ParallelMp3Writer(const ParallelMp3Writer&) = delete;
  ParallelMp3Writer& operator=(const ParallelMp3Writer&) = delete;

  void writeFrames(const float* samples, std::size_t frames) override {
    if (channels_ > 2) {
      mixDownToStereo(samples, frames, channels_, stereo_);
      samples = stereo_.data();
    }
    buffer_.insert(buffer_.end(), samples,
                   samples + frames * static_cast<std::size_t>(encoderChannels_));
    sourceFrames_ += frames;
    while (bufferedFrames() >= segmentInputFrames(nextSegment_) * frameSamples_) dispatch(false);
  }

  void abandon() noexcept override { cancelled_ = true; }

  void finish() override {
    if (nextSegment_ == 0) {
      // One segment or less: the plain path.
      // In pieces, so that an abandon does not wait for the whole segment.
      constexpr std::uint64_t piece = 16384;
      auto plain = openPlainMp3Writer(output_, std::move(spare_), encoderChannels_, replayGain_);
      const std::uint64_t frames = bufferedFrames();
      for (std::uint64_t at = 0; at < frames; at += piece) {
        if (cancelled_) return;
        plain->writeFrames(buffer_.data() + at * static_cast<std::uint64_t>(encoderChannels_),
                           static_cast<std::size_t>(std::min(piece, frames - at)));
      }
      plain->finish();
      return;
    }
    dispatch(true);
    while (!running_.empty()) collectOldest();
    for (; workersHeld_ > 0; --workersHeld_) giveWorker();
    guard([&] { assembler_->finish(sourceFrames_); });
  }

 private:
  struct Running {
    SegmentTask task;  // kept until joined, for a second encoding
    std::thread thread;
    EncodedSegment result;
    std::exception_ptr failure;
  };

  [[nodiscard]] std::uint64_t segmentStart(std::uint64_t segment) const {
    return segment * segmentFrames_;
  }
  // The first frame of the segment's encoder, which starts on the audio of
  // that frame.
  [[nodiscard]] std::uint64_t encoderStart(std::uint64_t segment) const {
    return segment == 0 ? 0 : segmentStart(segment) - primingFrames;
  }
  // One past the last frame of audio the segment's encoder needs, when it is
  // not the last.
  [[nodiscard]] std::uint64_t segmentEnd(std::uint64_t segment) const {
    return segmentStart(segment + 1) + joinWindow + lookAheadFrames;
  }
  [[nodiscard]] std::uint64_t segmentInputFrames(std::uint64_t segment) const {
    return segmentEnd(segment) - encoderStart(segment);
  }
  [[nodiscard]] std::uint64_t bufferedFrames() const {
    return buffer_.size() / static_cast<std::size_t>(encoderChannels_);
  }
  [[nodiscard]] std::size_t samplesOf(std::uint64_t frames) const {
    return static_cast<std::size_t>(frames * frameSamples_) *
           static_cast<std::size_t>(encoderChannels_);
  }

  // The first encoder runs on the worker its file holds; every further one
  // that runs at the same time holds a worker of the process's budget, so
  // that a long file takes the cores other files leave free, and gives them
  // back as its encoders finish.
  void makeRoomForEncoder() {
    for (;;) {
      for (; workersHeld_ > running_.size(); --workersHeld_) giveWorker();
      if (workersHeld_ == running_.size()) return;
      if (running_.size() < encoders_ && takeWorker()) {
        ++workersHeld_;
        return;
      }
      collectOldest();
    }
  }

  void dispatch(bool last) {
    makeRoomForEncoder();
    const std::uint64_t segment = nextSegment_++;
    SegmentTask task;
    task.firstFrame = encoderStart(segment);
    task.keepFrom = segment == 0 ? 0 : segmentStart(segment) - joinWindow;
    if (last) {
      task.samples = std::move(buffer_);
      buffer_.clear();
    } else {
      task.keepUntil = segmentStart(segment + 1) + joinWindow + 1;
      const std::size_t end = samplesOf(segmentEnd(segment) - task.firstFrame);
      task.samples.assign(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(end));
      // The next segment's encoder starts on audio this one also had.
      const std::size_t next = samplesOf(encoderStart(segment + 1) - task.firstFrame);
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(next));
    }
    LameHandle encoder =
        segment == 0 ? std::move(spare_)
                     : makeLameEncoder(settings_, rate_, encoderChannels_, output_.destination());
    auto running = std::make_unique<Running>();
    running->task = std::move(task);
    Running* slot = running.get();
    running->thread = std::thread([this, slot, encoder = std::move(encoder)]() mutable {
      try {
        slot->result = encodeSegment(slot->task, std::move(encoder), encoderChannels_, cancelled_,
                                     output_.destination());
      } catch (...) {
        slot->failure = std::current_exception();
      }
    });
    running_.push_back(std::move(running));
  }

  void collectOldest() {
    std::unique_ptr<Running> oldest = std::move(running_.front());
    running_.pop_front();
    oldest->thread.join();
    if (oldest->failure) std::rethrow_exception(oldest->failure);
    guard([&] {
      if (!assembler_)
        assembler_.emplace(output_, encoderDelay_, static_cast<int>(frameSamples_), onJoin_,
                           replayGain_);
      if (assembler_->add(oldest->result)) return;
      // Audio that wants more than the highest bit rate, frame after frame:
      // this encoder leaned on a bit reservoir the stream before it cannot
      // offer. Its audio is encoded again with every frame holding its own
      // data, which joins anywhere.
      EncodedSegment alone =
          encodeSegment(oldest->task,
                        makeLameEncoder(settings_, rate_, encoderChannels_, output_.destination(),
                                        BitReservoir::disabled),
                        encoderChannels_, cancelled_, output_.destination());
      if (!assembler_->add(alone)) {
        throw std::runtime_error("a segment encoded without bit reservoir still does not join");
      }
    });
  }

  // Runs `step` of the joining; a fault there fails the output with an error
  // the user can report.
  template <typename Step>
  void guard(Step&& step) {
    try {
      step();
    } catch (const RunTimeError&) {
      throw;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      throwAudioError(error_number::pathFileAccess,
                      "The MP3 encoder's segments for \"" + output_.destination() +
                          "\" could not be joined: " + error.what() + ".");
    }
  }

  TemporaryOutput& output_;
  Mp3EncoderSettings settings_;
  int rate_;
  int channels_;
  int encoderChannels_;
  std::uint64_t frameSamples_;
  int encoderDelay_;
  std::size_t encoders_;
  std::uint64_t segmentFrames_;
  std::function<void(std::uint64_t)> onJoin_;
  LameHandle spare_;
  std::optional<ReplayGain> replayGain_;

  std::vector<float> buffer_;  // from encoderStart(nextSegment_) on
  std::vector<float> stereo_;
  std::uint64_t nextSegment_ = 0;
  std::uint64_t sourceFrames_ = 0;
  std::atomic<bool> cancelled_{false};
  std::deque<std::unique_ptr<Running>> running_;
  std::size_t workersHeld_ = 0;  // taken from the budget, see makeRoomForEncoder
  std::optional<StreamAssembler> assembler_;
};

}  // namespace

bool joinableEncoder(lame_global_flags* encoder, int inputRate) {
  return lame_get_out_samplerate(encoder) == inputRate && lame_get_error_protection(encoder) == 0 &&
         lame_get_free_format(encoder) == 0;
}

std::unique_ptr<AudioWriter> openParallelMp3Writer(TemporaryOutput& output,
                                                   const Mp3EncoderSettings& settings,
                                                   int samplingRate, int channels,
                                                   LameHandle encoder,
                                                   const Mp3Parallelism& parallelism,
                                                   const std::optional<ReplayGain>& replayGain) {
  return std::make_unique<ParallelMp3Writer>(output, settings, samplingRate, channels,
                                             std::move(encoder), parallelism, replayGain);
}

}  // namespace tonvale::audio::lame
