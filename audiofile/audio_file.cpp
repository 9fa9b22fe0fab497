#include "audiofile/audio_file.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "audiofile/audio_errors.h"
#include "audiofile/audio_reader.h"
#include "audiofile/audio_writer.h"
#include "audiofile/mp3_description.h"
#include "audiofile/mp3_presets.h"
#include "audiofile/output_formats.h"
#include "audiofile/reader_factory.h"
#include "audiofile/temporary_output.h"
#include "audiofile/writer_thread.h"
#include "common/run_time_error.h"
#include "common/utf8_path.h"

namespace tonvale::audio {
namespace {

const OutputFormat& outputFormatFor(const std::string& path) {
  if (const OutputFormat* format = outputFormatForPath(utf8FromPath(pathFromUtf8(path).filename())))
    return *format;
  throwAudioError(
      audio_error::unsupportedOutput,
      "Cannot write \"" + path + "\": only " + writableExtensionsText() + " files can be written.");
}

[[noreturn]] void failInvalidCall(const std::string& what) {
  throwAudioError(error_number::invalidCall, what);
}

// How long a wait for the writer's thread lasts before the waiting hook runs.
constexpr std::chrono::milliseconds waitingSlice{5};

TemporaryOutput::Existing temporaryExisting(ExistingOutput existing) {
  return existing == ExistingOutput::keep ? TemporaryOutput::Existing::keep
                                          : TemporaryOutput::Existing::replace;
}

}  // namespace

struct AudioFile::State {
  // Reading. Blocks may end inside a frame; the rest of that frame waits in
  // `pending` for the next block.
  std::unique_ptr<AudioReader> reader;
  std::vector<float> block;
  std::vector<float> pending;
  std::size_t pendingStart = 0;

  // Writing. The writer is made at the first block (or at commit), once the
  // stream's frequency and channels are known, and runs on a thread of its
  // own; the thread is declared after the output it writes into, so it goes
  // first.
  std::unique_ptr<TemporaryOutput> output;
  std::unique_ptr<WriterThread> writer;
  const OutputFormat* format = nullptr;
  int streamRate = 0;
  int streamChannels = 0;
  std::int64_t expectedFrames = 0;
  std::vector<float> partialFrame;
  TagSet tags;
  std::string committed;  // what the last committed output is
  std::function<void()> whileWaiting;
  // Whether the output's move into place may replace a file found there;
  // set before the writer's thread is told to finish, read on it after.
  ExistingOutput existing = ExistingOutput::replace;
  bool finished = false;  // the output is complete and waits for its commit

  Mp3EncoderSettings parameters;
  std::optional<Mp3EncoderSettings> attached;
  std::map<std::string, int, std::less<>> formatOptions;

  [[nodiscard]] const Mp3EncoderSettings& encoderSettings() const {
    return attached ? *attached : parameters;
  }

  [[nodiscard]] EncoderChoices choices() const { return {encoderSettings(), formatOptions}; }

  [[nodiscard]] OutputStream stream() const { return {streamRate, streamChannels, expectedFrames}; }

  void startWriter() {
    if (streamRate <= 0 || streamChannels <= 0) {
      failInvalidCall("Cannot write \"" + output->destination() +
                      "\": the output stream's sampling frequency and channels were not set.");
    }
    std::unique_ptr<AudioWriter> encoder = format->openWriter(*output, choices(), stream(), tags);
    writer = std::make_unique<WriterThread>(std::move(encoder), streamChannels, [this] {
      output->commit(temporaryExisting(existing));
    });
  }

  // What the output being written is, in the words of a row of the list;
  // empty in the unlikely case that the encoder cannot be asked again (the
  // output is in place by then, so that is no failure of the output).
  [[nodiscard]] std::string outputDescription() const noexcept {
    try {
      return format->describe(choices(), stream());
    } catch (...) {
      return {};
    }
  }

  // Waits until `ready` holds for the writer's thread, letting the waiting
  // hook run between slices. The hook may close this file (the program
  // quits while it waits): the wait then ends with a failure.
  template <typename Ready>
  void waitForWriter(Ready ready) {
    for (;;) {
      if (!writer) failInvalidCall("The output was closed while it was being written.");
      if (ready(*writer)) return;
      writer->waitForProgress(waitingSlice);
      if (ready(*writer)) return;
      if (whileWaiting) whileWaiting();
    }
  }

  void queueFrames(const float* samples, std::size_t frames) {
    waitForWriter([&](WriterThread& thread) { return thread.tryWrite(samples, frames); });
  }

  void discardOutput() noexcept {
    writer.reset();
    output.reset();
    finished = false;
    partialFrame.clear();
    tags = {};
  }
};

AudioFile::AudioFile() : state_(std::make_unique<State>()) {}

AudioFile::~AudioFile() = default;

void AudioFile::openForReading(const std::string& path, int /*mode*/, int /*flags*/) {
  close();
  state_->reader = openAudioReader(path);
}

namespace {

// An opening on its own thread and what it gave; shared, so that an opening
// given up can end after its caller has gone.
struct PendingOpen {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::unique_ptr<AudioReader> reader;
  std::exception_ptr error;
};

// How long the caller waits for the opening between two calls of its
// `keepWaiting`: short enough for a window to stay smooth.
constexpr std::chrono::milliseconds openingWaitStep{10};

}  // namespace

bool AudioFile::openForReadingWhile(const std::string& path,
                                    const std::function<bool()>& keepWaiting) {
  close();
  auto pending = std::make_shared<PendingOpen>();
  std::thread([pending, path] {
    std::unique_ptr<AudioReader> reader;
    std::exception_ptr error;
    try {
      reader = openAudioReader(path);
    } catch (...) {
      error = std::current_exception();
    }
    const std::lock_guard lock(pending->mutex);
    pending->reader = std::move(reader);
    pending->error = error;
    pending->done = true;
    pending->finished.notify_all();
  }).detach();

  std::unique_lock lock(pending->mutex);
  while (!pending->done) {
    lock.unlock();
    if (!keepWaiting()) return false;
    lock.lock();
    pending->finished.wait_for(lock, openingWaitStep, [&] { return pending->done; });
  }
  if (pending->error) std::rethrow_exception(pending->error);
  state_->reader = std::move(pending->reader);
  return true;
}

void AudioFile::createForWriting(const std::string& path, int /*mode*/) {
  createForWriting(path, outputFormatFor(path));
}

void AudioFile::createForWriting(const std::string& path, const OutputFormat& format) {
  close();
  state_->committed.clear();
  state_->format = &format;
  state_->output = std::make_unique<TemporaryOutput>(path);
  state_->streamRate = 0;
  state_->streamChannels = 0;
  state_->expectedFrames = 0;
  state_->tags = {};
}

void AudioFile::close() {
  state_->reader.reset();
  state_->pending.clear();
  state_->pendingStart = 0;
  state_->discardOutput();
  // The settings description describes a stream only while one is written;
  // the last file's frequency and channels say nothing about the next.
  state_->streamRate = 0;
  state_->streamChannels = 0;
}

void AudioFile::commit(ExistingOutput existing) {
  State& s = *state_;
  if (!s.output) failInvalidCall("There is no output to finish: no file is open for writing.");
  try {
    if (s.finished) {
      // Encoded and durable before; only the move into place is left.
      s.output->commit(temporaryExisting(existing));
    } else {
      if (!s.writer) s.startWriter();
      if (!s.partialFrame.empty()) {
        // A stream cut inside a frame is completed with silence rather than lost.
        s.partialFrame.resize(static_cast<std::size_t>(s.streamChannels), 0.0f);
        s.queueFrames(s.partialFrame.data(), 1);
      }
      s.existing = existing;
      s.writer->finish();
      s.waitForWriter([](WriterThread& thread) { return thread.done(); });
    }
    s.committed = s.outputDescription();
  } catch (const RunTimeError& error) {
    if (error.number() != error_number::fileAlreadyExists) {
      s.discardOutput();
      throw;
    }
    // The finished output waits while the user is asked about the file that
    // took its name; the writer's thread has ended with that failure.
    s.writer.reset();
    s.finished = true;
    throw;
  } catch (...) {
    s.discardOutput();
    throw;
  }
  s.discardOutput();
}

std::string AudioFile::committedDescription() const {
  return state_->committed;
}

void AudioFile::setWaitingHook(std::function<void()> whileWaiting) {
  state_->whileWaiting = std::move(whileWaiting);
}

std::span<const float> AudioFile::readBlock(std::size_t sampleCount) {
  State& s = *state_;
  if (!s.reader) failInvalidCall("Cannot read: no file is open for reading.");
  const auto channels = static_cast<std::size_t>(s.reader->channels());
  s.block.resize(sampleCount);

  const std::size_t carried = std::min(sampleCount, s.pending.size() - s.pendingStart);
  std::copy_n(s.pending.begin() + static_cast<std::ptrdiff_t>(s.pendingStart), carried,
              s.block.begin());
  s.pendingStart += carried;
  std::size_t filled = carried;

  const std::size_t wholeFrames = (sampleCount - filled) / channels;
  if (wholeFrames > 0) {
    filled += s.reader->readFrames(s.block.data() + filled, wholeFrames) * channels;
  }

  const std::size_t rest = sampleCount - filled;
  if (rest > 0 && rest < channels && s.pendingStart == s.pending.size()) {
    s.pending.resize(channels);
    s.pendingStart = 0;
    if (s.reader->readFrames(s.pending.data(), 1) == 1) {
      std::copy_n(s.pending.begin(), rest, s.block.begin() + static_cast<std::ptrdiff_t>(filled));
      s.pendingStart = rest;
      filled += rest;
    } else {
      s.pending.clear();
    }
  }
  return {s.block.data(), filled};
}

void AudioFile::writeBlock(std::span<const float> samples) {
  State& s = *state_;
  if (!s.output) failInvalidCall("Cannot write: no file is open for writing.");
  if (s.finished) failInvalidCall("Cannot write: the output is finished.");
  try {
    if (!s.writer) s.startWriter();
    const auto channels = static_cast<std::size_t>(s.streamChannels);
    if (!s.partialFrame.empty()) {
      const std::size_t take = std::min(channels - s.partialFrame.size(), samples.size());
      s.partialFrame.insert(s.partialFrame.end(), samples.begin(),
                            samples.begin() + static_cast<std::ptrdiff_t>(take));
      samples = samples.subspan(take);
      if (s.partialFrame.size() < channels) return;
      s.queueFrames(s.partialFrame.data(), 1);
      s.partialFrame.clear();
    }
    const std::size_t frames = samples.size() / channels;
    if (frames > 0) s.queueFrames(samples.data(), frames);
    s.partialFrame.assign(samples.begin() + static_cast<std::ptrdiff_t>(frames * channels),
                          samples.end());
  } catch (...) {
    // A failed output is given up at once, so no half-written file remains.
    s.discardOutput();
    throw;
  }
}

void AudioFile::setOutputStream(std::int32_t samplingFrequency, std::int32_t channels) {
  if (samplingFrequency <= 0 || channels <= 0) {
    throwAudioError(audio_error::invalidStream,
                    "An output stream of " + std::to_string(samplingFrequency) + " Hz with " +
                        std::to_string(channels) + " channel(s) cannot be written.");
  }
  if (state_->writer) failInvalidCall("The output stream cannot change once writing has begun.");
  state_->streamRate = samplingFrequency;
  state_->streamChannels = channels;
}

void AudioFile::expectFrames(std::int64_t frames) {
  if (state_->writer) failInvalidCall("The expected length cannot change once writing has begun.");
  state_->expectedFrames = std::max<std::int64_t>(frames, 0);
}

void AudioFile::setMp3Parameters(std::int32_t samplingFrequency, std::int32_t bitrate,
                                 std::int32_t channels) {
  Mp3EncoderSettings parameters;
  parameters.setSamplingFrequency(samplingFrequency);
  parameters.setBitrate(bitrate);
  parameters.setChannels(static_cast<std::int16_t>(channels));
  state_->parameters = parameters;
}

void AudioFile::attachEncoderSettings(const Mp3EncoderSettings& settings) {
  state_->attached = settings;
}

void AudioFile::chooseFormatOptions(std::map<std::string, int, std::less<>> values) {
  state_->formatOptions = std::move(values);
}

void AudioFile::useEncoderSettingsOf(const AudioFile& other) {
  state_->parameters = other.state_->parameters;
  state_->attached = other.state_->attached;
  state_->formatOptions = other.state_->formatOptions;
}

std::int64_t AudioFile::length() const {
  if (!state_->reader) failInvalidCall("There is no length: no file is open for reading.");
  return state_->reader->lengthInFrames();
}

std::int32_t AudioFile::channels() const {
  if (!state_->reader) failInvalidCall("There are no channels: no file is open for reading.");
  return state_->reader->channels();
}

std::int32_t AudioFile::samplingRate() const {
  if (!state_->reader) {
    failInvalidCall("There is no sampling frequency: no file is open for reading.");
  }
  return state_->reader->samplingRate();
}

TagSet AudioFile::tags() const {
  if (!state_->reader) failInvalidCall("There are no tags: no file is open for reading.");
  return state_->reader->tags();
}

void AudioFile::setTags(const TagSet& tags) {
  if (!state_->output) failInvalidCall("Cannot set tags: no file is open for writing.");
  if (state_->writer) failInvalidCall("The tags cannot change once writing has begun.");
  state_->tags = tags;
}

std::vector<TagField> AudioFile::shortenedTags() const {
  if (!state_->output || !state_->format->shortenedTags) return {};
  return state_->format->shortenedTags(state_->tags);
}

std::string AudioFile::settingsDescription() const {
  const State& s = *state_;
  const Mp3EncoderSettings& settings = s.encoderSettings();
  if (s.streamRate > 0) {
    return describeLameEncoder(settings, s.streamRate, std::min(s.streamChannels, 2));
  }
  // Without a stream yet, the description stands for any stereo source at
  // the frequency the custom settings ask for; presets keep the source's.
  const bool custom = settings.preset() < 1 || findMp3Preset(settings.preset()) == nullptr;
  const int rate =
      custom && settings.samplingFrequency() > 0 ? settings.samplingFrequency() : 44100;
  return describeLameEncoder(settings, rate, 2, false);
}

int AudioFile::keptChannels(std::int32_t inputRate, std::int32_t inputChannels) const {
  if (!state_->output) failInvalidCall("There is no output whose channels to tell: none is open.");
  const OutputFormat& format = *state_->format;
  return format.keptChannels ? format.keptChannels(state_->choices(), inputRate, inputChannels)
                             : inputChannels;
}

double AudioFile::encoderLoudnessChange(std::int32_t rate, std::int32_t channels,
                                        std::span<const float> samples) const {
  if (!state_->output) failInvalidCall("There is no output whose encoder to ask: none is open.");
  const OutputFormat& format = *state_->format;
  return format.loudnessChange ? format.loudnessChange(state_->choices(), rate, channels, samples)
                               : 0.0;
}

}  // namespace tonvale::audio
