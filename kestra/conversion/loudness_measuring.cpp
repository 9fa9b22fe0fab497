/*
 * Measures the loudness of every file of an album before any of its outputs is written. holdAlbum
 * polls until this file may hold the shared album. measureAlbum then reads each file through
 * readPass on a reader of its own, passing the blocks through a chain that copies the encoder's
 * downmix into a LoudnessMeter. It stores figures for each track and for the album as a whole.
 */
#include "kestra/conversion/loudness_measuring.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "audiofile/dsp/mono_mix.h"
#include "audiofile/dsp/stereo_mix.h"

namespace tonvale {
namespace {

// While another file measures the album, a waiting file looks this often
// whether the batch was cancelled: well inside the half second a cancel may
// take.
constexpr auto albumWaitSlice = std::chrono::milliseconds(10);

// Maps one album file's progress into its share of the measuring file's.
class AlbumFileProgress final : public ProgressReporter {
 public:
  AlbumFileProgress(ProgressReporter& outer, double start, double share)
      : outer_(outer), start_(start), share_(share) {}
  void updateProgress(double fileFraction) override {
    // With three files and a share of 0.6, the second file's halfway point reports 0.2 + 0.5 × 0.2
    // = 0.3.
    outer_.updateProgress(start_ + fileFraction * share_);
  }

 private:
  ProgressReporter& outer_;
  double start_;
  double share_;
};

// One file of the album measured from its start on a reader of its own;
// nothing when it was cancelled (`end` says so).
std::optional<audio::LoudnessMeter> measureFile(const std::string& path, ConversionContext& context,
                                                ProgressReporter& progressOut, PassEnd& end) {
  audio::AudioFile reader;
  // This is the caller's context with this reader and progressOut put in place of its own reader
  // and progress.
  ConversionContext fileContext{context.questions,  context.session, context.settings, reader,
                                context.audioWrite, context.batch,   progressOut,      nullptr};
  // It is preset to cancelled so that the early return below reports a cancel.
  end = PassEnd::cancelled;
  if (!openSource(reader, path, fileContext)) return std::nullopt;
  const std::int32_t rate = reader.samplingRate();
  const std::int32_t channels = reader.channels();
  const std::int64_t blockSize = blockSizeFor(rate, channels);
  if (blockSize < 1) throw RunTimeError(error_number::invalidCall, path + " holds no audio.");
  audio::SampleChain chain =
      encoderMeasuringChain(rate, channels, context.audioWrite.keptChannels(rate, channels));
  audio::LoudnessMeter meter(chain.outputRate(), chain.outputChannels());
  const double samples = static_cast<double>(channels) * static_cast<double>(reader.length());
  // The pass covers the whole file: passEnd and total are both the interleaved count, for example
  // 2 channels × 1000 frames = 2000.
  PassProgress progress{0, 0, samples, samples};
  end = readPass(reader, blockSize, path, progress, fileContext,
                 [&](std::span<const float> block) { meter.measure(chain.process(block)); });
  if (end == PassEnd::cancelled) return std::nullopt;
  // Measures what the chain still holds after the last block.
  meter.measure(chain.flush());
  return meter;
}

}  // namespace

audio::SampleChain encoderMeasuringChain(int rate, int channels, int keptChannels) {
  audio::SampleChain chain(rate, channels);
  // A mono output takes a mono mix. Otherwise more than two channels are folded to stereo, and
  // mono or stereo sources pass unchanged.
  if (keptChannels == 1 && channels > 1) {
    chain.add(std::make_unique<audio::MonoMix>(channels));
  } else if (channels > 2) {
    chain.add(std::make_unique<audio::StereoMix>(channels));
  }
  return chain;
}

std::optional<BatchAlbums::Hold> holdAlbum(BatchAlbums& albums, const std::string& sourcePath,
                                           ConversionContext& context) {
  for (;;) {
    if (context.batch.isIdle) return std::nullopt;
    // Each try waits at most albumWaitSlice, then the loop checks for a cancel again and lets the
    // event loop run.
    if (auto hold = albums.tryHold(sourcePath, albumWaitSlice)) return hold;
    letEventLoopRun([&context] { context.session.yieldWhileWaiting(); });
  }
}

PassEnd measureAlbum(BatchAlbums::Album& album, ConversionContext& context, double progressShare) {
  std::vector<std::string> measured;
  std::vector<audio::LoudnessMeter> meters;
  const double share = progressShare / static_cast<double>(album.files.size());
  for (std::size_t i = 0; i < album.files.size(); ++i) {
    AlbumFileProgress progress(context.progress, share * static_cast<double>(i), share);
    PassEnd end = PassEnd::complete;
    try {
      auto meter = measureFile(album.files[i], context, progress, end);
      // A cancel returns at once and leaves album.measured untouched.
      if (end == PassEnd::cancelled) return PassEnd::cancelled;
      if (meter) {
        measured.push_back(album.files[i]);
        meters.push_back(std::move(*meter));
      }
    } catch (const RunTimeError&) {
      // Left out of the album; its own job shows the failure.
    }
  }
  std::vector<const audio::LoudnessMeter*> all;
  for (std::size_t i = 0; i < meters.size(); ++i) {
    // `measured` and `meters` grow together, so index i names the same file in both.
    album.tracks.emplace(measured[i], meters[i].figures());
    all.push_back(&meters[i]);
  }
  // An album whose files all failed keeps no album figures but is still marked measured.
  if (!all.empty()) album.figures = audio::LoudnessMeter::together(all);
  album.measured = true;
  return PassEnd::complete;
}

}  // namespace tonvale
