#pragma once

#include <cstdint>
#include <optional>

#include "audiofile/dsp/sample_chain.h"
#include "kestra/settings/settings.h"

namespace tonvale {

// What the WAV panel asks of a decoded file.
struct WavOptions {
  bool cdQuality = false;               // 44,100 Hz, 16-bit, stereo
  std::optional<int> normalizePercent;  // the peak's level, 1 to 100
};

inline constexpr int cdSamplingRate = 44100;
inline constexpr int cdChannels = 2;

// A normalisation level brought into 1 to 100 percent.
[[nodiscard]] std::int16_t clampedNormalizeLevel(std::int16_t percent);

[[nodiscard]] WavOptions wavOptionsFrom(const Settings& settings);

// The stages from a source of `rate` Hz with `channels` channels to the WAV
// output: none when the source's format is kept (or already is CD quality),
// else a mix to stereo and a resampler to 44,100 Hz as needed.
[[nodiscard]] audio::SampleChain wavFormatChain(bool cdQuality, int rate, int channels);

}  // namespace tonvale
