#pragma once

#include <lame/lame.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvale::audio::lame {

// Encodes `frames` frames of one or two interleaved channels and puts what
// LAME writes in `encoded` (replacing its contents). Returns LAME's result:
// the byte count, or a negative error code.
[[nodiscard]] int encodeFrames(lame_global_flags* lame, const float* samples, std::size_t frames,
                               int channels, std::vector<unsigned char>& encoded);

// The encoder's last frames, as encodeFrames.
[[nodiscard]] int flushEncoder(lame_global_flags* lame, std::vector<unsigned char>& encoded);

// Throws the MP3 writer's error for a negative LAME result while writing
// `destination`.
void checkLameResult(int result, const std::string& destination);

// The Xing/LAME header frame for what the encoder wrote so far; empty when
// the encoder writes none.
[[nodiscard]] std::vector<std::uint8_t> lameHeaderFrame(lame_global_flags* lame);

}  // namespace tonvale::audio::lame
