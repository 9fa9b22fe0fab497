#pragma once

#include <memory>
#include <span>
#include <vector>

namespace tonvale::audio {

// What a meter found: the integrated loudness in LUFS (minus infinity for
// audio that never rises above the gate, silence among it) and the largest
// true peak and sample peak of any channel, linear (1.0 is full scale).
struct LoudnessFigures {
  double integratedLufs = 0;
  double truePeak = 0;
  double samplePeak = 0;

  [[nodiscard]] bool silent() const;
  [[nodiscard]] double truePeakDb() const;  // dBTP; minus infinity for silence

  // The gain in dB that brings the integrated loudness to `targetLufs`,
  // lowered where the true peak would otherwise pass `ceilingDbtp`; 0 for
  // silence, which no gain brings anywhere.
  [[nodiscard]] double gainDbFor(double targetLufs, double ceilingDbtp) const;

  // The figures after a gain of `gainDb`: loudness and peaks move with it.
  [[nodiscard]] LoudnessFigures afterGain(double gainDb) const;
};

// EBU R128 loudness and peaks of a stream, measured with libebur128. Memory
// stays the same whatever the stream's length (the blocks' loudness is kept
// as a histogram).
class LoudnessMeter {
 public:
  // Throws RunTimeError (invalidStream) when libebur128 takes neither the
  // rate nor the channel count.
  LoudnessMeter(int samplingRate, int channels);
  ~LoudnessMeter();
  LoudnessMeter(LoudnessMeter&&) noexcept;
  LoudnessMeter& operator=(LoudnessMeter&&) noexcept;

  // Samples interleaved, whole frames or not: a split frame is completed by
  // the next call.
  void measure(std::span<const float> samples);

  [[nodiscard]] LoudnessFigures figures() const;

  // The figures of several streams taken as one: the loudness gated over all
  // their blocks together, the largest peaks.
  [[nodiscard]] static LoudnessFigures together(std::span<const LoudnessMeter* const> meters);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tonvale::audio
