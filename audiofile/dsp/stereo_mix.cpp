/*
 * Turns any channel count into interleaved stereo in a reused buffer. Two channels pass through as
 * the same view, mono is copied to both sides, and wider layouts go to the LAME mixdown.
 */
#include "audiofile/dsp/stereo_mix.h"

#include "audiofile/lame/stereo_mixdown.h"

namespace tonvale::audio {

std::span<const float> StereoMix::process(std::span<const float> input) {
  if (channels_ == 2) return input;
  const auto channels = static_cast<std::size_t>(channels_);
  // Samples past the last whole frame are ignored.
  const std::size_t frames = input.size() / channels;
  stereo_.resize(frames * 2);
  if (channels == 1) {
    for (std::size_t frame = 0; frame < frames; ++frame) {
      stereo_[2 * frame] = input[frame];
      stereo_[2 * frame + 1] = input[frame];
    }
    return stereo_;
  }
  lame::mixDownToStereo(input.data(), frames, channels_, stereo_);
  return stereo_;
}

}  // namespace tonvale::audio
