#pragma once

#include <span>

namespace tonvale::audio {

// The largest magnitude of the samples seen so far (1.0 is full scale).
class PeakLevel {
 public:
  void measure(std::span<const float> samples);
  [[nodiscard]] float peak() const { return peak_; }

  // The factor that brings this peak to `percent` of the largest 16-bit
  // value; 1 for silence, which no factor can raise.
  [[nodiscard]] float gainFor(int percent) const;

 private:
  float peak_ = 0.0f;
};

}  // namespace tonvale::audio
