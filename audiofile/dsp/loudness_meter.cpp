/*
 * Measures integrated loudness and peaks with libebur128, and works out the gain that reaches a
 * target loudness without passing a true-peak ceiling. Each LoudnessMeter owns one libebur128
 * state, fed interleaved floats by measure. Blocks may split a frame; the split part waits for the
 * next call. figures reads one meter, and together pools several into one integrated loudness and
 * the largest peaks. LoudnessFigures turns those into a gain and the figures after it.
 */
#include "audiofile/dsp/loudness_meter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "audiofile/audio_errors.h"

namespace tonvale::audio {
namespace {

// The two peak modes are what the ebur128_true_peak and ebur128_sample_peak queries below need.
constexpr int meterMode =
    EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_HISTOGRAM;

struct StateDeleter {
  // ebur128_destroy takes the pointer's address, so a local copy is passed.
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

// The largest peak of any channel, as `peakOf` reads them.
double largestPeak(ebur128_state* state, int (*peakOf)(ebur128_state*, unsigned int, double*)) {
  double largest = 0;
  for (unsigned int channel = 0; channel < state->channels; ++channel) {
    double peak = 0;
    // A channel whose peak cannot be read adds nothing to the maximum.
    if (peakOf(state, channel, &peak) == EBUR128_SUCCESS) largest = std::max(largest, peak);
  }
  return largest;
}

}  // namespace

bool LoudnessFigures::silent() const {
  return !std::isfinite(integratedLufs);
}

double LoudnessFigures::truePeakDb() const {
  return truePeak > 0 ? 20.0 * std::log10(truePeak) : -std::numeric_limits<double>::infinity();
}

// Example: target -14 LUFS and measured -20 give +6 dB, but a true peak of -3 dBTP under a -1
// ceiling allows only +2, so the result is 2.
double LoudnessFigures::gainDbFor(double targetLufs, double ceilingDbtp) const {
  if (silent()) return 0;
  const double gain = targetLufs - integratedLufs;
  // A zero peak has no finite dB, so only the loudness target counts.
  if (truePeak <= 0) return gain;
  return std::min(gain, ceilingDbtp - truePeakDb());
}

LoudnessFigures LoudnessFigures::afterGain(double gainDb) const {
  // Peaks are linear amplitudes, so they scale by 10^(dB/20): +6 dB multiplies them by about 2.
  const double factor = std::pow(10.0, gainDb / 20.0);
  return {integratedLufs + gainDb, truePeak * factor, samplePeak * factor};
}

struct LoudnessMeter::State {
  std::unique_ptr<ebur128_state, StateDeleter> meter;
  std::size_t channels = 0;
  std::vector<float> partialFrame;
};

LoudnessMeter::LoudnessMeter(int samplingRate, int channels) : state_(std::make_unique<State>()) {
  if (samplingRate > 0 && channels > 0) {
    state_->meter.reset(ebur128_init(static_cast<unsigned int>(channels),
                                     static_cast<unsigned long>(samplingRate), meterMode));
  }
  // This is also reached when ebur128_init fails, so an unusable rate or channel count never
  // yields a meter.
  if (!state_->meter) {
    throwAudioError(audio_error::invalidStream,
                    "The loudness of audio at " + std::to_string(samplingRate) + " Hz with " +
                        std::to_string(channels) + " channel(s) cannot be measured.");
  }
  state_->channels = static_cast<std::size_t>(channels);
}

LoudnessMeter::~LoudnessMeter() = default;
LoudnessMeter::LoudnessMeter(LoudnessMeter&&) noexcept = default;
LoudnessMeter& LoudnessMeter::operator=(LoudnessMeter&&) noexcept = default;

void LoudnessMeter::measure(std::span<const float> samples) {
  State& state = *state_;
  const std::size_t channels = state.channels;
  // Complete a frame split by the last call first.
  if (!state.partialFrame.empty()) {
    const std::size_t missing = channels - state.partialFrame.size();
    const std::size_t taken = std::min(missing, samples.size());
    state.partialFrame.insert(state.partialFrame.end(), samples.begin(),
                              samples.begin() + static_cast<std::ptrdiff_t>(taken));
    samples = samples.subspan(taken);
    if (state.partialFrame.size() < channels) return;
    ebur128_add_frames_float(state.meter.get(), state.partialFrame.data(), 1);
    state.partialFrame.clear();
  }
  // Example, stereo: 5 samples feed 2 frames and keep 1 sample; a next call of 3 completes that
  // frame, adds 1 more and keeps none.
  const std::size_t frames = samples.size() / channels;
  if (frames > 0) ebur128_add_frames_float(state.meter.get(), samples.data(), frames);
  state.partialFrame.assign(samples.begin() + static_cast<std::ptrdiff_t>(frames * channels),
                            samples.end());
}

LoudnessFigures LoudnessMeter::figures() const {
  // A single meter is treated as a pool of one.
  const LoudnessMeter* self = this;
  return together({&self, 1});
}

LoudnessFigures LoudnessMeter::together(std::span<const LoudnessMeter* const> meters) {
  LoudnessFigures figures;
  std::vector<ebur128_state*> states;
  for (const LoudnessMeter* meter : meters) {
    ebur128_state* state = meter->state_->meter.get();
    states.push_back(state);
    figures.truePeak = std::max(figures.truePeak, largestPeak(state, ebur128_true_peak));
    figures.samplePeak = std::max(figures.samplePeak, largestPeak(state, ebur128_sample_peak));
  }
  double loudness = -std::numeric_limits<double>::infinity();
  // An empty list or a failure leaves minus infinity, which silent() reads as silence.
  if (states.empty() || ebur128_loudness_global_multiple(states.data(), states.size(), &loudness) !=
                            EBUR128_SUCCESS) {
    loudness = -std::numeric_limits<double>::infinity();
  }
  // libebur128 gives -HUGE_VAL for a stream that never passes the gate.
  figures.integratedLufs =
      std::isfinite(loudness) ? loudness : -std::numeric_limits<double>::infinity();
  return figures;
}

}  // namespace tonvale::audio
