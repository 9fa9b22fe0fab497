#pragma once

#include <array>
#include <cstdint>

namespace tonvale {

// The values the movie's MP3 panel stores by index: the sampling frequency
// in Hz (index 0 is 8000 Hz) and the bit rate in kbit/s (index 8 is 112).
inline constexpr std::array<std::int32_t, 9> samplingFrequencyTable{
    8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// There is no 40 and no 80 kbit/s step.
inline constexpr std::array<std::int16_t, 15> bitrateTable{8,   16,  24,  32,  48,  56,  64, 96,
                                                           112, 128, 160, 192, 224, 256, 320};

}  // namespace tonvale
