#pragma once

#include <memory>
#include <span>
#include <vector>

#include "audiofile/dsp/sample_stage.h"

namespace tonvale::audio {

// Stages run one after the other. An empty chain hands its input through
// untouched.
class SampleChain {
 public:
  SampleChain(int inputRate, int inputChannels)
      : rate_(inputRate), inputChannels_(inputChannels), channels_(inputChannels) {}

  void add(std::unique_ptr<SampleStage> stage);

  [[nodiscard]] std::span<const float> process(std::span<const float> input);

  // Drains every stage in order: what one stage gives up at the end still
  // passes through the stages after it.
  [[nodiscard]] std::span<const float> flush();

  [[nodiscard]] int inputChannels() const { return inputChannels_; }
  [[nodiscard]] int outputRate() const { return rate_; }
  [[nodiscard]] int outputChannels() const { return channels_; }
  [[nodiscard]] bool empty() const { return stages_.empty(); }

 private:
  std::vector<std::unique_ptr<SampleStage>> stages_;
  std::vector<float> flushed_;
  int rate_;
  int inputChannels_;
  int channels_;
};

}  // namespace tonvale::audio
