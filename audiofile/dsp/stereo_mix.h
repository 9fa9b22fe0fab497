#pragma once

#include <vector>

#include "audiofile/dsp/sample_stage.h"

namespace tonvale::audio {

// Makes two channels of any count: a mono source goes to both channels
// unchanged; of more than two, the even-numbered channels (0, 2, ...) are
// averaged into the left and the odd ones into the right.
class StereoMix final : public SampleStage {
 public:
  explicit StereoMix(int inputChannels) : channels_(inputChannels) {}

  [[nodiscard]] std::span<const float> process(std::span<const float> input) override;
  [[nodiscard]] int outputChannels(int /*inputChannels*/) const override { return 2; }

 private:
  int channels_;
  std::vector<float> stereo_;
};

}  // namespace tonvale::audio
