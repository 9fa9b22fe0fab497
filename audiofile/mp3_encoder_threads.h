#pragma once

#include <cstdint>
#include <functional>

#include "audiofile/usable_cores.h"

namespace tonvale::audio {

// How MP3 output uses the processor's cores. A long input is cut into
// segments of `segmentFrames` MP3 frames (about 10 s at 44.1 kHz), encoded
// by `encoders` LAME encoders at once and joined into one stream; an input
// no longer than one segment, or one encoder, takes the plain path of a
// single encoder on the calling thread.
struct Mp3Parallelism {
  int encoders = 0;  // 0: one per core this process may run on
  int segmentFrames = 384;
  // Told the frame number where each join falls (the first frame from the
  // later segment's encoder), for tests and diagnostics.
  std::function<void(std::uint64_t frame)> onJoin;
};

// The setting for MP3 writers opened from now on, in this process.
void setMp3Parallelism(const Mp3Parallelism& parallelism);
[[nodiscard]] Mp3Parallelism mp3Parallelism();

}  // namespace tonvale::audio
