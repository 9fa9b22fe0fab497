#pragma once

#include <vector>

#include "audiofile/dsp/sample_stage.h"

namespace tonvale::audio {

// Multiplies every sample by one factor.
class Gain final : public SampleStage {
 public:
  explicit Gain(float factor) : factor_(factor) {}

  [[nodiscard]] std::span<const float> process(std::span<const float> input) override;

 private:
  float factor_;
  std::vector<float> scaled_;
};

}  // namespace tonvale::audio
