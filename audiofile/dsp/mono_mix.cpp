/*
 * Averages the channels of each interleaved frame into one sample and writes it to a buffer that
 * is reused across calls. One-channel input comes back as the same view.
 */
#include "audiofile/dsp/mono_mix.h"

namespace tonvale::audio {

std::span<const float> MonoMix::process(std::span<const float> input) {
  if (channels_ <= 1) return input;
  const auto channels = static_cast<std::size_t>(channels_);
  // A trailing partial frame is dropped: 7 stereo samples give 3 frames.
  const std::size_t frames = input.size() / channels;
  mono_.resize(frames);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    float sum = 0;
    for (std::size_t channel = 0; channel < channels; ++channel)
      sum += input[frame * channels + channel];
    mono_[frame] = sum / static_cast<float>(channels);
  }
  return mono_;
}

}  // namespace tonvale::audio
