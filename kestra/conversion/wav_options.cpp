/*
 * Derives the WAV options from the settings and builds the stages that bring a decoded source to
 * CD format when that is asked for.
 */
#include "kestra/conversion/wav_options.h"

#include <algorithm>
#include <memory>

#include "audiofile/dsp/soxr_resampler.h"
#include "audiofile/dsp/stereo_mix.h"

namespace tonvale {

// Example: 0 becomes 1, 150 becomes 100, and 75 stays 75.
std::int16_t clampedNormalizeLevel(std::int16_t percent) {
  return std::clamp<std::int16_t>(percent, 1, 100);
}

WavOptions wavOptionsFrom(const Settings& settings) {
  WavOptions options;
  options.cdQuality = settings.wavDecodeToCD;
  // normalizePercent stays empty while normalisation is off, whatever level is stored.
  if (settings.wavNormalize)
    options.normalizePercent = clampedNormalizeLevel(settings.wavNormalizeValue);
  return options;
}

audio::SampleChain wavFormatChain(bool cdQuality, int rate, int channels) {
  audio::SampleChain chain(rate, channels);
  if (!cdQuality) return chain;
  // The mix to stereo comes first, so the resampler always receives cdChannels channels.
  if (channels != cdChannels) chain.add(std::make_unique<audio::StereoMix>(channels));
  if (rate != cdSamplingRate)
    chain.add(std::make_unique<audio::SoxrResampler>(rate, cdSamplingRate, cdChannels));
  return chain;
}

}  // namespace tonvale
