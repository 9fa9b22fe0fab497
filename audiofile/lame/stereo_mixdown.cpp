/*
 * Mixes each input frame to two output samples, left from the even channels and right from the odd
 * ones.
 */
#include "audiofile/lame/stereo_mixdown.h"

namespace tonvale::audio::lame {

void mixDownToStereo(const float* samples, std::size_t frames, int channels,
                     std::vector<float>& stereo) {
  stereo.resize(frames * 2);
  const auto count = static_cast<std::size_t>(channels);
  // The left takes ceil(count/2) channels and the right floor(count/2). For 5 channels, left is
  // (c0+c2+c4)/3 and right is (c1+c3)/2.
  const float leftShare = 1.0f / static_cast<float>((count + 1) / 2);
  const float rightShare = 1.0f / static_cast<float>(count / 2);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const float* in = samples + frame * count;
    float left = 0.0f;
    float right = 0.0f;
    for (std::size_t channel = 0; channel < count; channel += 2) left += in[channel];
    for (std::size_t channel = 1; channel < count; channel += 2) right += in[channel];
    stereo[2 * frame] = left * leftShare;
    stereo[2 * frame + 1] = right * rightShare;
  }
}

}  // namespace tonvale::audio::lame
