#include "kestra/conversion/conversion_job.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "audiofile/audio_errors.h"
#include "audiofile/dsp/gain.h"
#include "audiofile/dsp/peak_level.h"
#include "audiofile/tags/riff_info_fit.h"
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

// The sampling rates audio is recorded at. A header outside them (a damaged
// or hostile file that claims 1 Hz) describes nothing an output can be made
// from: 40,000 samples at 1 Hz are eleven hours, which LAME spends minutes
// resampling before it gives up.
constexpr std::int32_t lowestRate = 1000;
constexpr std::int32_t highestRate = 768000;

// The largest block the job reads at once: the block of a mono source at the
// highest rate.
constexpr std::int64_t maxBlockSamples = 2 * std::int64_t{highestRate};

[[nodiscard]] RunTimeError rateOutOfRange(const std::string& sourcePath, std::int32_t rate) {
  return RunTimeError(audio::audio_error::invalidStream,
                      sourcePath + " claims a sampling rate of " + std::to_string(rate) +
                          " Hz; audio is recorded at " + std::to_string(lowestRate) + " to " +
                          std::to_string(highestRate) +
                          " Hz, so no output can be made from it. The file was not converted.");
}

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

// Tells which tags the output holds cut short; empty when none.
[[nodiscard]] std::string shortenedTagsNote(const std::vector<audio::TagField>& fields) {
  if (fields.empty()) return {};
  std::string names;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) names += i + 1 == fields.size() ? " and " : ", ";
    names += audio::tagFieldName(fields[i]);
  }
  const bool one = fields.size() == 1;
  return std::string("Its ") + names + (one ? " was" : " were") + " cut to " +
         std::to_string(audio::maxInfoTextBytes) + " bytes" + (one ? "" : " each") +
         ": a WAV file's INFO text holds no more.";
}

// Tells that the source's cover picture was too large to come along; empty
// when none was left out.
[[nodiscard]] std::string leftOutCoverNote(const audio::TagSet& tags) {
  if (tags.leftOutCoverBytes() == 0) return {};
  const double megabytes = static_cast<double>(tags.leftOutCoverBytes()) / (1 << 20);
  const long tenths = std::lround(megabytes * 10);
  return "Its cover picture (" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
         " MB) was left out: pictures over 1 MB are not carried into MP3 tags.";
}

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

// Opens the source beside the event loop: a file can take long to open (a
// long stream joined from parts is decoded once to count its length), and
// meanwhile the window must still close and a cancel still land. False when
// a cancel came first.
bool openSource(audio::AudioFile& reader, const std::string& sourcePath,
                ConversionContext& context) {
  return reader.openForReadingWhile(sourcePath, [&context] {
    letEventLoopRun([&context] { context.session.yieldWhileWaiting(); });
    return !context.batch.isIdle;
  });
}

// Puts the finished output in place. Unless the user agreed to replace a
// file there, nothing is replaced: a file that took the output's name while
// the conversion ran (another program's, another run's) was never part of
// the question, so the user is asked now; without a yes it stays and this
// output is given up.
OutcomeKind commitOutput(audio::AudioFile& writer, const std::string& outputPath,
                         audio::ExistingOutput existing, ConversionContext& context,
                         FileOutcome& outcome) {
  try {
    writer.commit(existing);
    outcome.written = writer.committedDescription();
    return OutcomeKind::converted;
  } catch (const RunTimeError& error) {
    if (error.number() != error_number::fileAlreadyExists) throw;
  }
  if (context.dialogs.messageBox("This file " + outputPath +
                                     " appeared while the conversion ran. Do you want to "
                                     "overwrite it ?",
                                 MessageButtons::yesNo, MessageIcon::question,
                                 programTitle) != MessageAnswer::yes) {
    outcome.error = outputPath +
                    " appeared while the conversion ran and was kept; the conversion was not "
                    "written.";
    return OutcomeKind::failed;
  }
  writer.commit(audio::ExistingOutput::replace);
  outcome.written = writer.committedDescription();
  return OutcomeKind::converted;
}

// Copies the source into the output block by block, through the stages the
// WAV options ask for. Normalising needs the peak first, so the source is
// then read twice and both reads count in the progress. The output becomes
// visible only through the commit at the end; every other way out of here
// leaves the destination as it was.
OutcomeKind copyBlocks(const OutputFormat& format, const std::string& sourcePath,
                       const std::string& outputPath, audio::ExistingOutput existing,
                       ConversionContext& context, FileOutcome& outcome) {
  audio::AudioFile& reader = context.audioRead;
  audio::AudioFile& writer = context.audioWrite;
  if (!openSource(reader, sourcePath, context)) return OutcomeKind::cancelled;
  const std::int64_t length = reader.length();
  const std::int32_t channels = reader.channels();
  const std::int32_t rate = reader.samplingRate();
  if (rate < lowestRate || rate > highestRate) throw rateOutOfRange(sourcePath, rate);
  writer.createForWriting(outputPath, 0);
  const audio::TagSet tags = reader.tags();
  writer.setTags(tags);
  outcome.note = shortenedTagsNote(writer.shortenedTags());
  if (const std::string cover = leftOutCoverNote(tags); !cover.empty())
    outcome.note += (outcome.note.empty() ? "" : " ") + cover;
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
  // A WAV output that will pass 4 GiB is begun as RF64.
  writer.expectFrames(static_cast<std::int64_t>(
      std::ceil(static_cast<double>(length) * chain.outputRate() / rate)));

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
    if (!openSource(reader, sourcePath, context)) return OutcomeKind::cancelled;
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
  return commitOutput(writer, outputPath, existing, context, outcome);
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
  const bool outputExists = file_system::fileExists(outputPath);
  if (outputExists &&
      context.dialogs.messageBox(
          "This file " + outputPath + " exits. Do you want to overwrite it ?",
          MessageButtons::yesNo, MessageIcon::question, programTitle) != MessageAnswer::yes) {
    outcome.kind = OutcomeKind::kept;
    return;
  }
  outcome.kind =
      copyBlocks(format, sourcePath, outputPath,
                 outputExists ? audio::ExistingOutput::replace : audio::ExistingOutput::keep,
                 context, outcome);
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
