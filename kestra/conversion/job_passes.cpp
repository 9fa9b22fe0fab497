/*
 * Runs one read pass over a conversion source. blockSizeFor picks how many interleaved samples to
 * read at once, and openSource opens the file while the event loop keeps running. readPass hands
 * each block to a caller's callback, advances a shared PassProgress and yields to the session
 * between blocks. A RunTimeError travels on unchanged, while anything else that escapes the event
 * loop arrives wrapped by letEventLoopRun.
 */
#include "kestra/conversion/job_passes.h"

#include <algorithm>
#include <cmath>

namespace tonvale {
namespace {

[[nodiscard]] RunTimeError divisionByZero(const std::string& what) {
  return RunTimeError(error_number::divisionByZero,
                      "Division by zero: " + what + " The file was not converted.");
}

// A source that delivers fewer samples than it announced was cut short, for
// instance by another program while it was read: what arrived is not the
// whole file, so it must not pass for a converted one.
[[nodiscard]] RunTimeError endedEarly(const std::string& sourcePath, double written, double total) {
  // The percentage is of this pass, not of the whole file: 300 of 1200 samples gives 25.
  const auto percent = static_cast<long long>(written * 100.0 / total);
  return RunTimeError(error_number::inputPastEnd,
                      sourcePath + " ended after " + std::to_string(percent) +
                          " % of the audio its header announced; it may have been "
                          "cut short or changed while it was read. The file was "
                          "not converted.");
}

}  // namespace

std::int64_t blockSizeFor(std::int32_t rate, std::int32_t channels) {
  // A source with no channels gets 0, which callers take as holding no audio.
  if (channels == 0) return 0;
  // The default rounding mode rounds halves to even.
  const auto size = static_cast<std::int64_t>(std::nearbyint(2.0 * rate / channels));
  // Two seconds of samples spread over the channels: 44100 Hz stereo gives 44100, and 2 × 11025 /
  // 4 = 5512.5 rounds to 5512. The result is capped at 1536000.
  return std::min(size, maxBlockSamples);
}

PassEnd readPass(audio::AudioFile& reader, std::int64_t blockSize, const std::string& sourcePath,
                 PassProgress& progress, ConversionContext& context, const BlockUse& use) {
  for (;;) {
    const auto block = reader.readBlock(static_cast<std::size_t>(blockSize));
    if (block.empty()) {
      // An empty block before passEnd means the source stopped short of what it announced.
      if (progress.written < progress.passEnd)
        throw endedEarly(sourcePath, progress.written - progress.passStart,
                         progress.passEnd - progress.passStart);
      return PassEnd::complete;
    }
    // This is set before `use` runs, so the callback already knows whether this block completes
    // the file.
    progress.finishing = progress.written + static_cast<double>(block.size()) >= progress.total;
    try {
      use(block);
    } catch (const CancelledWhileWaiting&) {
      // The cancelled block was not used, so `written` is not advanced for it.
      return PassEnd::cancelled;
    }
    progress.written += static_cast<double>(block.size());
    // The clamp stops a source that delivers more than it announced from pushing progress past
    // this pass.
    if (progress.written > progress.passEnd) progress.written = progress.passEnd;
    if (progress.total == 0)
      throw divisionByZero(sourcePath +
                           " reports a length of 0 samples but delivers audio, so its progress "
                           "cannot be worked out.");
    // The fraction is taken over all passes, so a second pass continues where the first one left
    // off.
    const double fraction = progress.written / progress.total;
    letEventLoopRun([&] {
      context.progress.updateProgress(fraction);
      context.session.yield();
    });
    // This is checked before the cancel, so a pass that has just reached its end counts as
    // complete.
    if (progress.written == progress.passEnd) return PassEnd::complete;
    if (context.batch.isIdle) return PassEnd::cancelled;
    letEventLoopRun([&] {
      for (int i = 0; i < 4; ++i) context.session.yield();
    });
  }
}

bool openSource(audio::AudioFile& reader, const std::string& sourcePath,
                ConversionContext& context) {
  // The hook runs while the file opens, and returning false once the batch goes idle stops the
  // open.
  return reader.openForReadingWhile(sourcePath, [&context] {
    letEventLoopRun([&context] { context.session.yieldWhileWaiting(); });
    return !context.batch.isIdle;
  });
}

}  // namespace tonvale
