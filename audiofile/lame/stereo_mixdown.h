#pragma once

#include <cstddef>
#include <vector>

namespace tonvale::audio::lame {

// Mixes `frames` frames of `channels` (more than two) interleaved channels
// down to stereo in `stereo`: the even-numbered channels (0, 2, ...) are
// averaged into the left, the odd ones into the right.
void mixDownToStereo(const float* samples, std::size_t frames, int channels,
                     std::vector<float>& stereo);

}  // namespace tonvale::audio::lame
