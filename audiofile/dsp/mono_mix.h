#pragma once

#include <vector>

#include "audiofile/dsp/sample_stage.h"

namespace tonvale::audio {

// Makes one channel of any count: the average of all channels, as an MP3
// encoder folds stereo into mono.
class MonoMix final : public SampleStage {
 public:
  explicit MonoMix(int inputChannels) : channels_(inputChannels) {}

  [[nodiscard]] std::span<const float> process(std::span<const float> input) override;
  [[nodiscard]] int outputChannels(int /*inputChannels*/) const override { return 1; }

 private:
  int channels_;
  std::vector<float> mono_;
};

}  // namespace tonvale::audio
