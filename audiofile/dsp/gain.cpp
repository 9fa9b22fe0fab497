/*
 * Scales samples by a fixed factor into an owned buffer, whose view stays valid until the next
 * process call.
 */
#include "audiofile/dsp/gain.h"

namespace tonvale::audio {

std::span<const float> Gain::process(std::span<const float> input) {
  scaled_.resize(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) scaled_[i] = input[i] * factor_;
  return scaled_;
}

}  // namespace tonvale::audio
