#include "audiofile/dsp/stereo_mix.h"

namespace tonvale::audio {

std::span<const float> StereoMix::process(std::span<const float> input) {
  if (channels_ == 2) return input;
  const auto channels = static_cast<std::size_t>(channels_);
  const std::size_t frames = input.size() / channels;
  stereo_.resize(frames * 2);
  if (channels == 1) {
    for (std::size_t frame = 0; frame < frames; ++frame) {
      stereo_[2 * frame] = input[frame];
      stereo_[2 * frame + 1] = input[frame];
    }
    return stereo_;
  }
  const float leftShare = 1.0f / static_cast<float>((channels + 1) / 2);
  const float rightShare = 1.0f / static_cast<float>(channels / 2);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const float* in = input.data() + frame * channels;
    float left = 0.0f;
    float right = 0.0f;
    for (std::size_t channel = 0; channel < channels; channel += 2) left += in[channel];
    for (std::size_t channel = 1; channel < channels; channel += 2) right += in[channel];
    stereo_[2 * frame] = left * leftShare;
    stereo_[2 * frame + 1] = right * rightShare;
  }
  return stereo_;
}

}  // namespace tonvale::audio
