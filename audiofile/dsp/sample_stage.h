#pragma once

#include <span>

namespace tonvale::audio {

// One step between a reader and a writer: blocks of 32-bit float samples in,
// channels interleaved, blocks out. A stage may hold samples back (a
// resampler's filter does) and gives them up at flush(). The views stay valid
// until the stage's next call.
class SampleStage {
 public:
  virtual ~SampleStage() = default;

  [[nodiscard]] virtual std::span<const float> process(std::span<const float> input) = 0;

  // What the stage still holds once the input has ended.
  [[nodiscard]] virtual std::span<const float> flush() { return {}; }

  // The layout of what comes out, given the layout that goes in.
  [[nodiscard]] virtual int outputRate(int inputRate) const { return inputRate; }
  [[nodiscard]] virtual int outputChannels(int inputChannels) const { return inputChannels; }
};

}  // namespace tonvale::audio
