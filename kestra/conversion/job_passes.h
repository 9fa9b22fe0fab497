#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>

#include "audiofile/audio_file.h"
#include "common/run_time_error.h"
#include "kestra/conversion/conversion_job.h"

namespace tonvale {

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

// The largest block the job reads at once: the block of a mono source at the
// highest sampling rate a source may have.
inline constexpr std::int64_t maxBlockSamples = 2 * std::int64_t{768000};

// About half a second of a stereo source, two seconds of a mono one; below 1
// for a source that is no audio.
[[nodiscard]] std::int64_t blockSizeFor(std::int32_t rate, std::int32_t channels);

using BlockUse = std::function<void(std::span<const float> block)>;

// Reads the source once from its start, block by block, handing each block
// to `use`, reporting progress and letting the event loop run after each.
// A source that ends before the pass is complete was cut short: throws.
PassEnd readPass(audio::AudioFile& reader, std::int64_t blockSize, const std::string& sourcePath,
                 PassProgress& progress, ConversionContext& context, const BlockUse& use);

// Opens the source beside the event loop: a file can take long to open (a
// long stream joined from parts is decoded once to count its length), and
// meanwhile the window must still close and a cancel still land. False when
// a cancel came first.
[[nodiscard]] bool openSource(audio::AudioFile& reader, const std::string& sourcePath,
                              ConversionContext& context);

}  // namespace tonvale
