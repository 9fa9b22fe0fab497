#include "kestra/conversion/conversion_job.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "audiofile/dsp/gain.h"
#include "audiofile/dsp/peak_level.h"
#include "common/run_time_error.h"
#include "kestra/conversion/failure_message.h"
#include "kestra/conversion/wav_options.h"
#include "kestra/platform/file_system.h"
#include "kestra/settings/program_identity.h"

namespace tonvale {
namespace {

// Whatever escapes the event loop while the job lets it run (the process
// ending in the middle of a batch, for instance) is not a failure of the
// job: the job closes its files and lets it travel on.
struct EventLoopEscape {
  std::exception_ptr error;
};

template <typename Call>
void letEventLoopRun(Call&& call) {
  try {
    call();
  } catch (const RunTimeError&) {
    throw;
  } catch (...) {
    throw EventLoopEscape{std::current_exception()};
  }
}

[[nodiscard]] std::int64_t roundHalfToEven(double value) {
  return static_cast<std::int64_t>(std::nearbyint(value));  // the default mode rounds to even
}

// The largest block the job reads at once: the block of a mono source at
// 768000 Hz, the highest rate audio is recorded at. A header that claims a
// higher rate (a damaged or hostile file can claim 2 GHz) would otherwise
// decide how much memory one block takes.
constexpr std::int64_t maxBlockSamples = 2 * 768000;

[[nodiscard]] RunTimeError divisionByZero(const std::string& what) {
  return RunTimeError(error_number::divisionByZero,
                      "Division by zero: " + what + " The file was not converted.");
}

// Where the file's progress stands: samples read in all passes so far, the
// counts at which the current pass began and is complete, and the count of
// all passes. `finishing`: the block in hand completes the file, or the
// output is being completed; a cancel no longer stops the file then.
struct PassProgress {
  double written = 0;
  double passStart = 0;
  double passEnd = 0;
  double total = 0;
  bool finishing = false;
};

enum class PassEnd { complete, cancelled };

// Thrown from the writer's waiting hook when the user cancels while a block
// waits for the encoder: the output is given up at once.
struct CancelledWhileWaiting {};

// A source that delivers fewer samples than it announced was cut short, for
// instance by another program while it was read: what arrived is not the
// whole file, so it must not pass for a converted one.
[[nodiscard]] RunTimeError endedEarly(const std::string& sourcePath, double written, double total) {
  const auto percent = static_cast<long long>(written * 100.0 / total);
  return RunTimeError(error_number::inputPastEnd,
                      sourcePath + " ended after " + std::to_string(percent) +
                          " % of the audio its header announced; it may have been "
                          "cut short or changed while it was read. The file was "
                          "not converted.");
}

// Reads the source once from its start, block by block, handing each block
// to `use`, reporting progress and letting the event loop run after each.
template <typename UseBlock>
PassEnd readPass(audio::AudioFile& reader, std::int64_t blockSize, const std::string& sourcePath,
                 PassProgress& progress, ConversionContext& context, UseBlock&& use) {
  for (;;) {
    const auto block = reader.readBlock(static_cast<std::size_t>(blockSize));
    if (block.empty()) {
      if (progress.written < progress.passEnd)
        throw endedEarly(sourcePath, progress.written - progress.passStart,
                         progress.passEnd - progress.passStart);
      return PassEnd::complete;
    }
    progress.finishing = progress.written + static_cast<double>(block.size()) >= progress.total;
    try {
      use(block);
    } catch (const CancelledWhileWaiting&) {
      return PassEnd::cancelled;
    }
    progress.written += static_cast<double>(block.size());
    if (progress.written > progress.passEnd) progress.written = progress.passEnd;
    if (progress.total == 0)
      throw divisionByZero(sourcePath +
                           " reports a length of 0 samples but delivers audio, so its progress "
                           "cannot be worked out.");
    const double fraction = progress.written / progress.total;
    letEventLoopRun([&] {
      context.progress.updateProgress(fraction);
      context.session.yield();
    });
    if (progress.written == progress.passEnd) return PassEnd::complete;
    if (context.batch.isIdle) return PassEnd::cancelled;
    letEventLoopRun([&] {
      for (int i = 0; i < 4; ++i) context.session.yield();
    });
  }
}

// Copies the source into the output block by block, through the stages the
// WAV options ask for. Normalising needs the peak first, so the source is
// then read twice and both reads count in the progress. The output becomes
// visible only through the commit at the end; every other way out of here
// leaves the destination as it was.
OutcomeKind copyBlocks(const OutputFormat& format, const std::string& sourcePath,
                       const std::string& outputPath, ConversionContext& context,
                       std::string& written) {
  audio::AudioFile& reader = context.audioRead;
  audio::AudioFile& writer = context.audioWrite;
  reader.openForReading(sourcePath, 0, 1);
  const std::int64_t length = reader.length();
  const std::int32_t channels = reader.channels();
  writer.createForWriting(outputPath, 0);
  writer.setTags(reader.tags());
  const std::int32_t rate = reader.samplingRate();
  if (channels == 0)
    throw divisionByZero(sourcePath + " reports no audio channels, so no block size follows.");
  // About half a second of a stereo source, two seconds of a mono one.
  const std::int64_t blockSize = std::min(roundHalfToEven(2.0 * rate / channels), maxBlockSamples);
  if (blockSize < 1)
    throw RunTimeError(error_number::invalidCall,
                       sourcePath + " reports " + std::to_string(channels) + " channels at " +
                           std::to_string(rate) +
                           " Hz, which is no audio that can be read. The file was not converted.");
  const WavOptions options =
      format.appliesWavOptions ? wavOptionsFrom(context.settings) : WavOptions{};
  audio::SampleChain chain = wavFormatChain(options.cdQuality, rate, channels);
  // The source's own frequency and channel count unless CD quality asks for
  // others: the library folds more than two channels down to stereo where
  // the output format needs it.
  writer.setOutputStream(chain.outputRate(), chain.outputChannels());

  const double samplesPerPass = static_cast<double>(channels) * static_cast<double>(length);
  const int passes = options.normalizePercent ? 2 : 1;
  PassProgress progress{0, 0, samplesPerPass, samplesPerPass * passes};
  // The encoder works on a thread of its own; while a block or the end waits
  // for it, the event loop runs, as it does between blocks.
  writer.setWaitingHook([&] {
    letEventLoopRun([&] { context.session.yieldWhileWaiting(); });
    if (context.batch.isIdle && !progress.finishing) throw CancelledWhileWaiting{};
  });
  const struct HookRemoval {
    audio::AudioFile& file;
    ~HookRemoval() { file.setWaitingHook({}); }
  } hookRemoval{writer};
  if (options.normalizePercent) {
    audio::PeakLevel peak;
    if (readPass(reader, blockSize, sourcePath, progress, context,
                 [&](std::span<const float> block) { peak.measure(chain.process(block)); }) ==
        PassEnd::cancelled)
      return OutcomeKind::cancelled;
    peak.measure(chain.flush());
    // The second pass runs through fresh stages, so its samples before the
    // gain are the ones just measured.
    chain = wavFormatChain(options.cdQuality, rate, channels);
    chain.add(std::make_unique<audio::Gain>(peak.gainFor(*options.normalizePercent)));
    reader.openForReading(sourcePath, 0, 1);
    progress.written = samplesPerPass;
    progress.passStart = samplesPerPass;
    progress.passEnd = progress.total;
  }
  if (readPass(reader, blockSize, sourcePath, progress, context, [&](std::span<const float> block) {
        writer.writeBlock(chain.process(block));
      }) == PassEnd::cancelled)
    return OutcomeKind::cancelled;
  progress.finishing = true;
  if (!chain.empty()) writer.writeBlock(chain.flush());
  writer.commit();
  written = writer.committedDescription();
  return OutcomeKind::converted;
}

// Fills in the outcome's kind and, for a missing source, the message shown.
void runJob(const OutputFormat& format, const std::string& sourcePath, ConversionContext& context,
            FileOutcome& outcome) {
  context.audioWrite.close();
  const std::string outputPath = outputPathFor(sourcePath, format.extension, context.settings);
  outcome.output = outputPath;

  if (!file_system::fileExists(sourcePath)) {
    outcome.kind = OutcomeKind::missing;
    outcome.error = "This file " + sourcePath + " can't found ";
    context.dialogs.messageBox(outcome.error, MessageButtons::ok, MessageIcon::warning,
                               programTitle);
    return;
  }
  if (file_system::fileExists(outputPath) &&
      context.dialogs.messageBox(
          "This file " + outputPath + " exits. Do you want to overwrite it ?",
          MessageButtons::yesNo, MessageIcon::question, programTitle) != MessageAnswer::yes) {
    outcome.kind = OutcomeKind::kept;
    return;
  }
  outcome.kind = copyBlocks(format, sourcePath, outputPath, context, outcome.written);
}

// An uncommitted writer discards its temporary file here. A failure to close
// is reported unless the job is only being unwound.
void closeBoth(ConversionContext& context, bool reportFailure) {
  for (audio::AudioFile* file : {&context.audioRead, &context.audioWrite}) {
    try {
      file->close();
    } catch (const RunTimeError& error) {
      if (reportFailure) showFailureMessage(context.dialogs, error.number(), error.description());
    } catch (const std::exception& error) {
      if (reportFailure)
        showFailureMessage(
            context.dialogs, error_number::internalError,
            std::string("Internal error while closing an audio file: ") + error.what());
    }
  }
}

}  // namespace

FileOutcome convertFile(const OutputFormat& format, const std::string& sourcePath,
                        ConversionContext& context) {
  // Every failure of the job, the ones while it prepares the writer and the
  // output path included, is shown and ends the job as finished, so that the
  // batch goes on with the next file. The files are closed before the
  // message shows: the temporary output must not outlive a quit while the
  // message waits.
  FileOutcome outcome;
  outcome.kind = OutcomeKind::failed;
  outcome.source = sourcePath;
  std::optional<RunTimeError> failure;
  try {
    runJob(format, sourcePath, context, outcome);
  } catch (const EventLoopEscape& escape) {
    closeBoth(context, false);
    std::rethrow_exception(escape.error);
  } catch (const RunTimeError& error) {
    failure = error;
  } catch (const std::bad_alloc&) {
    failure =
        RunTimeError(error_number::outOfMemory, "Out of memory while converting " + sourcePath +
                                                    ". The file was not converted.");
  } catch (const std::exception& error) {
    failure = RunTimeError(error_number::internalError, "Internal error while converting " +
                                                            sourcePath + ": " + error.what() +
                                                            ". The file was not converted.");
  }
  closeBoth(context, true);
  if (failure) {
    outcome.kind = OutcomeKind::failed;
    outcome.error = failureMessageText(failure->number(), failure->description());
    showFailureMessage(context.dialogs, failure->number(), failure->description());
  }
  if (outcome.kind != OutcomeKind::cancelled) ++context.batch.convertIndex;
  return outcome;
}

}  // namespace tonvale
