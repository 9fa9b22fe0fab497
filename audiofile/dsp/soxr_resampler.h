#pragma once

#include <memory>
#include <vector>

#include "audiofile/dsp/sample_stage.h"

struct soxr;

namespace tonvale::audio {

// Changes the sampling frequency with libsoxr's very-high-quality recipe.
// The output holds round(n × outputRate / inputRate) frames for n frames in,
// once flushed.
class SoxrResampler final : public SampleStage {
 public:
  // Throws RunTimeError (invalidStream) when libsoxr refuses the rates.
  SoxrResampler(int inputRate, int outputRate, int channels);
  ~SoxrResampler() override;

  [[nodiscard]] std::span<const float> process(std::span<const float> input) override;
  [[nodiscard]] std::span<const float> flush() override;
  [[nodiscard]] int outputRate(int /*inputRate*/) const override { return outputRate_; }

 private:
  std::span<const float> run(const float* input, std::size_t frames);

  struct Deleter {
    void operator()(soxr* resampler) const;
  };
  std::unique_ptr<soxr, Deleter> resampler_;
  int inputRate_;
  int outputRate_;
  std::size_t channels_;
  std::vector<float> output_;
};

}  // namespace tonvale::audio
