#include "audiofile/dsp/soxr_resampler.h"

#include <soxr.h>

#include <string>

#include "audiofile/audio_errors.h"

namespace tonvale::audio {

void SoxrResampler::Deleter::operator()(soxr* resampler) const {
  soxr_delete(resampler);
}

SoxrResampler::SoxrResampler(int inputRate, int outputRate, int channels, ResamplingQuality quality)
    : inputRate_(inputRate),
      outputRate_(outputRate),
      channels_(static_cast<std::size_t>(channels)) {
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t recipe =
      soxr_quality_spec(quality == ResamplingQuality::high ? SOXR_HQ : SOXR_VHQ, 0);
  // libsoxr would otherwise start a thread per channel on every core, beside
  // the encoders and the other files of a batch that already share them.
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  resampler_.reset(soxr_create(inputRate, outputRate, static_cast<unsigned>(channels), &error, &io,
                               &recipe, &runtime));
  if (error != nullptr || !resampler_) {
    throwAudioError(audio_error::invalidStream,
                    "Audio at " + std::to_string(inputRate) + " Hz cannot be resampled to " +
                        std::to_string(outputRate) + " Hz (" +
                        (error != nullptr ? error : "no resampler") + ").");
  }
}

SoxrResampler::~SoxrResampler() = default;

std::span<const float> SoxrResampler::process(std::span<const float> input) {
  if (input.empty()) return {};
  return run(input.data(), input.size() / channels_);
}

std::span<const float> SoxrResampler::flush() {
  return run(nullptr, 0);
}

// Feeds all of `frames` (none: the end of the input) and collects every
// frame libsoxr gives back for it.
std::span<const float> SoxrResampler::run(const float* input, std::size_t frames) {
  output_.clear();
  const std::size_t room =
      frames * static_cast<std::size_t>(outputRate_) / static_cast<std::size_t>(inputRate_) + 1024;
  piece_.resize(room * channels_);
  std::size_t fed = 0;
  for (;;) {
    std::size_t used = 0;
    std::size_t made = 0;
    const float* from = input != nullptr ? input + fed * channels_ : nullptr;
    const soxr_error_t error =
        soxr_process(resampler_.get(), from, frames - fed, &used, piece_.data(), room, &made);
    if (error != nullptr) {
      throwAudioError(audio_error::invalidStream,
                      std::string("Resampling the audio failed (") + error + ").");
    }
    fed += used;
    output_.insert(output_.end(), piece_.begin(),
                   piece_.begin() + static_cast<std::ptrdiff_t>(made * channels_));
    // Done once the input is taken and libsoxr has nothing more for now.
    if (fed == frames && made < room) break;
  }
  return output_;
}

}  // namespace tonvale::audio
