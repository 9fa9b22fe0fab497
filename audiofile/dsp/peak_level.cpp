#include "audiofile/dsp/peak_level.h"

#include <cmath>

namespace tonvale::audio {

void PeakLevel::measure(std::span<const float> samples) {
  for (const float sample : samples) {
    const float magnitude = std::fabs(sample);
    if (magnitude > peak_) peak_ = magnitude;  // NaN never compares greater
  }
}

float PeakLevel::gainFor(int percent) const {
  if (peak_ <= 0.0f || !std::isfinite(peak_)) return 1.0f;
  // 16-bit output maps 1.0 to 32768, one step past the largest value, so
  // full scale is 32767/32768: a peak brought there is not clipped.
  constexpr double fullScale = 32767.0 / 32768.0;
  return static_cast<float>(fullScale * percent / 100.0 / static_cast<double>(peak_));
}

}  // namespace tonvale::audio
