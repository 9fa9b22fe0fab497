#pragma once

#include <memory>
#include <vector>

#include "audiofile/dsp/sample_stage.h"

struct soxr;

namespace tonvale::audio {

// libsoxr's recipes: `high` (20-bit precision) is far below what an MP3
// encoder keeps and costs about two thirds of `veryHigh` (28-bit).
enum class ResamplingQuality { high, veryHigh };

// Changes the sampling frequency with one of libsoxr's recipes, on the
// calling thread alone (the caller decides how the cores are shared). The
// output starts in step with the input (libsoxr drops its filter's delay)
// and holds round(n × outputRate / inputRate) frames for n frames in, once
// flushed.
class SoxrResampler final : public SampleStage {
 public:
  // Throws RunTimeError (invalidStream) when libsoxr refuses the rates.
  SoxrResampler(int inputRate, int outputRate, int channels,
                ResamplingQuality quality = ResamplingQuality::veryHigh);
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
  std::vector<float> piece_;
  std::vector<float> output_;
};

}  // namespace tonvale::audio
