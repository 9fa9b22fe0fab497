#include "kestra/conversion/conversion_job.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audiofile/audio_errors.h"
#include "audiofile/dsp/gain.h"
#include "audiofile/dsp/loudness_meter.h"
#include "audiofile/dsp/peak_level.h"
#include "audiofile/tags/riff_info_fit.h"
#include "common/run_time_error.h"
#include "kestra/conversion/batch_albums.h"
#include "kestra/conversion/failure_message.h"
#include "kestra/conversion/job_passes.h"
#include "kestra/conversion/loudness_choice.h"
#include "kestra/conversion/loudness_measuring.h"
#include "kestra/conversion/loudness_outcome.h"
#include "kestra/conversion/question_texts.h"
#include "kestra/conversion/wav_options.h"
#include "kestra/platform/file_system.h"

namespace tonvale {
namespace {

// The sampling rates audio is recorded at. A header outside them (a damaged
// or hostile file that claims 1 Hz) describes nothing an output can be made
// from: 40,000 samples at 1 Hz are eleven hours, which LAME spends minutes
// resampling before it gives up.
constexpr std::int32_t lowestRate = 1000;
constexpr std::int32_t highestRate = 768000;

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
  if (!overwrites(context.questions.ask(OutputAppeared{outputPath}))) {
    outcome.error = outputPath +
                    " appeared while the conversion ran and was kept; the conversion was not "
                    "written.";
    return OutcomeKind::failed;
  }
  writer.commit(audio::ExistingOutput::replace);
  outcome.written = writer.committedDescription();
  return OutcomeKind::converted;
}

// Loudness normalisation's gain for the file, where it applies: the album's
// in album mode (the album keeps its tracks' levels to one another), else
// the track's.
struct LoudnessGain {
  double db = 0;
  bool heldByPeak = false;
};

// `encoderChange`: what the MP3 encoder will take of the loudness (0 for a
// WAV); the gain makes up for it as far as the true-peak ceiling allows.
LoudnessGain loudnessGainFor(const audio::LoudnessFigures& basis, double targetLufs,
                             double encoderChange = 0) {
  LoudnessGain gain;
  gain.db = basis.gainDbFor(targetLufs - encoderChange, truePeakCeilingDbtp);
  // A hundredth of a dB is far below what anyone hears: a gain lowered by
  // less is no gain held back.
  gain.heldByPeak =
      !basis.silent() && gain.db < targetLufs - encoderChange - basis.integratedLufs - 0.01;
  return gain;
}

// Up to ten seconds from the middle of a source: what the MP3 encoder's
// effect on the loudness is measured on.
class MiddleExcerpt {
 public:
  MiddleExcerpt(std::int64_t frames, int rate, int channels)
      : channels_(static_cast<std::size_t>(channels)),
        start_(static_cast<std::size_t>(std::max<std::int64_t>(0, frames / 2 - 5 * rate))),
        end_(start_ + static_cast<std::size_t>(10 * rate)) {}

  void take(std::span<const float> samples) {
    const std::size_t first = seen_;
    seen_ += samples.size() / channels_;
    if (seen_ <= start_ || first >= end_) return;
    const std::size_t from = std::max(first, start_) - first;
    const std::size_t to = std::min(seen_, end_) - first;
    samples_.insert(samples_.end(), samples.begin() + static_cast<std::ptrdiff_t>(from * channels_),
                    samples.begin() + static_cast<std::ptrdiff_t>(to * channels_));
  }

  // The excerpt after a gain of `db`.
  [[nodiscard]] std::vector<float> after(double db) const {
    const auto factor = static_cast<float>(std::pow(10.0, db / 20));
    std::vector<float> scaled(samples_);
    for (float& sample : scaled) sample *= factor;
    return scaled;
  }

 private:
  std::size_t channels_;
  std::size_t start_;
  std::size_t end_;
  std::size_t seen_ = 0;
  std::vector<float> samples_;
};

// Copies the source into the output block by block, through the stages the
// WAV options ask for. Normalising, to a peak or to a loudness, and
// ReplayGain tags need the source measured first, so the source is then read
// twice and both reads count in the progress (in album mode the first file
// of an album to get here measures the whole album in its first pass). The
// output becomes visible only through the commit at the end; every other
// way out of here leaves the destination as it was.
OutcomeKind copyBlocks(const audio::OutputFormat& format, const std::string& sourcePath,
                       const std::string& outputPath, audio::ExistingOutput existing,
                       ConversionContext& context, FileOutcome& outcome) {
  audio::AudioFile& reader = context.audioRead;
  audio::AudioFile& writer = context.audioWrite;
  if (!openSource(reader, sourcePath, context)) return OutcomeKind::cancelled;
  const std::int64_t length = reader.length();
  const std::int32_t channels = reader.channels();
  const std::int32_t rate = reader.samplingRate();
  if (rate < lowestRate || rate > highestRate) throw rateOutOfRange(sourcePath, rate);
  writer.createForWriting(outputPath, format);
  audio::TagSet tags = reader.tags();
  if (channels == 0)
    throw divisionByZero(sourcePath + " reports no audio channels, so no block size follows.");
  const std::int64_t blockSize = blockSizeFor(rate, channels);
  if (blockSize < 1)
    throw RunTimeError(error_number::invalidCall,
                       sourcePath + " reports " + std::to_string(channels) + " channels at " +
                           std::to_string(rate) +
                           " Hz, which is no audio that can be read. The file was not converted.");
  const WavOptions options =
      format.takesWavOptions ? wavOptionsFrom(context.settings) : WavOptions{};
  const LoudnessChoice loudness = loudnessChoiceFrom(context.settings, format);
  // Where both are on, the loudness decides the level, not the peak.
  const std::optional<int> peakPercent =
      loudness.targetLufs ? std::nullopt : options.normalizePercent;
  audio::SampleChain chain = wavFormatChain(options.cdQuality, rate, channels);
  // The source's own frequency and channel count unless CD quality asks for
  // others: the library folds more than two channels down to stereo where
  // the output format needs it.
  writer.setOutputStream(chain.outputRate(), chain.outputChannels());
  // A WAV output that will pass 4 GiB is begun as RF64.
  writer.expectFrames(static_cast<std::int64_t>(
      std::ceil(static_cast<double>(length) * chain.outputRate() / rate)));

  const double samplesPerPass = static_cast<double>(channels) * static_cast<double>(length);
  PassProgress progress{0, 0, samplesPerPass, samplesPerPass};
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

  std::optional<audio::LoudnessFigures> track;
  std::optional<audio::LoudnessFigures> album;
  const bool albumMode = loudness.replayGain == ReplayGainMode::album && context.albums &&
                         context.albums->hasAlbum(sourcePath);
  if (albumMode) {
    // Held only while measured or read: the album's files are written side
    // by side.
    std::optional<BatchAlbums::Hold> hold = holdAlbum(*context.albums, sourcePath, context);
    if (!hold) return OutcomeKind::cancelled;
    BatchAlbums::Album& measured = hold->album();
    if (!measured.measured) {
      progress.total = 2 * samplesPerPass;
      if (measureAlbum(measured, context, 0.5) == PassEnd::cancelled) return OutcomeKind::cancelled;
      progress.written = samplesPerPass;
    }
    album = measured.figures;
    if (const auto found = measured.tracks.find(sourcePath); found != measured.tracks.end())
      track = found->second;
  }

  audio::PeakLevel peak;
  // A lossy output normalised on its own: how much its encoder takes of the
  // loudness is measured on an excerpt and made up for. An album keeps one
  // gain.
  const bool foreseesEncoder =
      format.loudnessChange != nullptr && loudness.targetLufs && !albumMode;
  std::optional<MiddleExcerpt> excerpt;
  int excerptChannels = 0;
  if (peakPercent || (loudness.measures() && !track)) {
    // One read measures what is needed: the peak, the loudness.
    audio::SampleChain measuring =
        format.takesWavOptions
            ? wavFormatChain(options.cdQuality, rate, channels)
            : encoderMeasuringChain(rate, channels, writer.keptChannels(rate, channels));
    std::optional<audio::LoudnessMeter> meter;
    if (loudness.measures()) meter.emplace(measuring.outputRate(), measuring.outputChannels());
    if (foreseesEncoder) {
      excerptChannels = measuring.outputChannels();
      excerpt.emplace(length, rate, excerptChannels);
    }
    const auto measure = [&](std::span<const float> samples) {
      if (peakPercent) peak.measure(samples);
      if (meter) meter->measure(samples);
      if (excerpt) excerpt->take(samples);
    };
    progress.passStart = progress.written;
    progress.passEnd = progress.written + samplesPerPass;
    progress.total = progress.passEnd + samplesPerPass;
    if (readPass(reader, blockSize, sourcePath, progress, context,
                 [&](std::span<const float> block) { measure(measuring.process(block)); }) ==
        PassEnd::cancelled)
      return OutcomeKind::cancelled;
    measure(measuring.flush());
    if (meter) track = meter->figures();
    if (!openSource(reader, sourcePath, context)) return OutcomeKind::cancelled;
  }
  progress.passStart = progress.written;
  progress.passEnd = progress.total;

  LoudnessGain gain;
  double encoderChange = 0;
  if (peakPercent) {
    chain.add(std::make_unique<audio::Gain>(peak.gainFor(*peakPercent)));
  } else if (loudness.targetLufs && track) {
    const audio::LoudnessFigures& basis = album ? *album : *track;
    gain = loudnessGainFor(basis, *loudness.targetLufs);
    if (excerpt && !basis.silent()) {
      encoderChange = writer.encoderLoudnessChange(rate, excerptChannels, excerpt->after(gain.db));
      // A change beyond a few LU is no encoder's doing (a probe gone wrong):
      // nothing is made up for then.
      if (std::fabs(encoderChange) > 3) encoderChange = 0;
      gain = loudnessGainFor(basis, *loudness.targetLufs, encoderChange);
    }
    if (gain.db != 0)
      chain.add(std::make_unique<audio::Gain>(static_cast<float>(std::pow(10.0, gain.db / 20))));
  }
  if (track) {
    LoudnessOutcome said{*track, std::nullopt, gain.heldByPeak, std::nullopt, encoderChange};
    if (loudness.targetLufs) said.gainDb = gain.db;
    if (loudness.replayGain != ReplayGainMode::off) {
      // The tags describe the output: after the gain, where there is one,
      // and what the encoder takes where that was foreseen.
      std::optional<audio::LoudnessFigures> albumAfter;
      if (album) albumAfter = album->afterGain(gain.db);
      audio::LoudnessFigures trackAfter = track->afterGain(gain.db);
      trackAfter.integratedLufs += encoderChange;
      said.replayGain = replayGainFor(trackAfter, albumAfter);
      tags.setReplayGain(said.replayGain);
    }
    outcome.loudness = loudnessText(said);
  }
  writer.setTags(tags);
  outcome.note = shortenedTagsNote(writer.shortenedTags());
  if (const std::string cover = leftOutCoverNote(tags); !cover.empty())
    outcome.note += (outcome.note.empty() ? "" : " ") + cover;

  if (readPass(reader, blockSize, sourcePath, progress, context, [&](std::span<const float> block) {
        writer.writeBlock(chain.process(block));
      }) == PassEnd::cancelled)
    return OutcomeKind::cancelled;
  progress.finishing = true;
  if (!chain.empty()) writer.writeBlock(chain.flush());
  return commitOutput(writer, outputPath, existing, context, outcome);
}

// Fills in the outcome's kind and, for a missing source, the message shown.
void runJob(const audio::OutputFormat& format, const std::string& sourcePath,
            ConversionContext& context, FileOutcome& outcome) {
  context.audioWrite.close();
  const std::string outputPath = outputPathFor(sourcePath, format.extension, context.settings);
  outcome.output = outputPath;

  if (!file_system::fileExists(sourcePath)) {
    outcome.kind = OutcomeKind::missing;
    const SourceMissing missing{sourcePath};
    outcome.error = questionText(missing);
    context.questions.ask(missing);
    return;
  }
  const bool outputExists = file_system::fileExists(outputPath);
  if (outputExists && !overwrites(context.questions.ask(OutputExists{outputPath}))) {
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
      if (reportFailure) context.questions.ask(FileFailed{error.number(), error.description()});
    } catch (const std::exception& error) {
      if (reportFailure)
        context.questions.ask(
            FileFailed{error_number::internalError,
                       std::string("Internal error while closing an audio file: ") + error.what()});
    }
  }
}

}  // namespace

FileOutcome convertFile(const audio::OutputFormat& format, const std::string& sourcePath,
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
    context.questions.ask(FileFailed{failure->number(), failure->description()});
  }
  if (outcome.kind != OutcomeKind::cancelled) ++context.batch.convertIndex;
  return outcome;
}

}  // namespace tonvale
