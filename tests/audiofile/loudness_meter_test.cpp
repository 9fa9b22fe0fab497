// The loudness meter against the figures ITU-R BS.1770 gives for a sine: a
// 997 Hz sine of amplitude A in both channels of a stereo stream reads
// 20·log10(A) LUFS.
#include "audiofile/dsp/loudness_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audiofile/lame/loudness_probe.h"
#include "audiofile/tags/replay_gain.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale::audio {
namespace {

constexpr int rate = 48000;

std::vector<float> stereoSine(double amplitude, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> samples(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto value =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 997.0 * i / rate));
    samples[2 * i] = value;
    samples[2 * i + 1] = value;
  }
  return samples;
}

LoudnessFigures measured(const std::vector<float>& samples, std::size_t blockSamples) {
  LoudnessMeter meter(rate, 2);
  for (std::size_t at = 0; at < samples.size(); at += blockSamples) {
    const std::size_t count = std::min(blockSamples, samples.size() - at);
    meter.measure(std::span<const float>(samples).subspan(at, count));
  }
  return meter.figures();
}

TEST(LoudnessMeter, ASineReadsItsLevelWhateverTheBlocksItComesIn) {
  const std::vector<float> sine = stereoSine(0.1, 5);  // -20 dBFS
  // An odd block size splits frames between calls.
  for (const std::size_t block : {std::size_t{4096}, std::size_t{1001}}) {
    SCOPED_TRACE(block);
    const LoudnessFigures figures = measured(sine, block);
    EXPECT_NEAR(figures.integratedLufs, -20.0, 0.1);
    EXPECT_NEAR(figures.samplePeak, 0.1, 1e-4);
    EXPECT_NEAR(figures.truePeakDb(), -20.0, 0.1);
  }
}

TEST(LoudnessMeter, TheGainMeetsTheTargetUnlessTheTruePeakCeilingHoldsItBack) {
  const LoudnessFigures figures = measured(stereoSine(0.5, 3), 4096);  // -6 LUFS, -6 dBTP
  EXPECT_NEAR(figures.gainDbFor(-16, -1), -10.0, 0.1);
  EXPECT_NEAR(figures.gainDbFor(-3, -1), 3.0, 0.1);
  EXPECT_NEAR(figures.gainDbFor(-3, -8), -2.0, 0.1) << "held at the ceiling";
  const LoudnessFigures after = figures.afterGain(-10);
  EXPECT_NEAR(after.integratedLufs, -16.0, 0.1);
  EXPECT_NEAR(after.samplePeak, 0.5 * std::pow(10.0, -0.5), 1e-3);
}

TEST(LoudnessMeter, SilenceHasNoLoudnessAndGetsNoGain) {
  const LoudnessFigures figures = measured(std::vector<float>(2 * rate, 0.0f), 4096);
  EXPECT_TRUE(figures.silent());
  EXPECT_EQ(figures.gainDbFor(-16, -1), 0.0);
  EXPECT_EQ(figures.samplePeak, 0.0);
}

TEST(LoudnessMeter, StreamsTakenTogetherAreGatedAsOne) {
  LoudnessMeter loud(rate, 2);
  LoudnessMeter quiet(rate, 2);
  loud.measure(stereoSine(0.1, 4));    // -20 LUFS
  quiet.measure(stereoSine(0.01, 4));  // -40 LUFS: below the relative gate of the two
  const LoudnessMeter* both[] = {&loud, &quiet};
  const LoudnessFigures together = LoudnessMeter::together(both);
  EXPECT_NEAR(together.integratedLufs, -20.0, 0.1);
  EXPECT_NEAR(together.samplePeak, 0.1, 1e-4);

  LoudnessMeter equal(rate, 2);
  equal.measure(stereoSine(0.05, 4));  // -26 LUFS, above the gate: the energies average
  const LoudnessMeter* pair[] = {&loud, &equal};
  const double expected = 10 * std::log10((std::pow(10, -2.0) + std::pow(10, -2.6)) / 2);
  EXPECT_NEAR(LoudnessMeter::together(pair).integratedLufs, expected, 0.1);
}

// LAME takes about half a LU of a sound's loudness at 128 kbit/s and
// nothing measurable at 320; the probe sees that on a few seconds.
TEST(Mp3LoudnessProbe, SeesWhatTheEncoderTakesAtEachBitRate) {
  const std::vector<float> sine = stereoSine(0.1, 4);
  const auto change = [&](int kbps) {
    return lame::mp3LoudnessChange(testing::customMp3Settings(rate, kbps, 2, 100), rate, 2, sine);
  };
  EXPECT_LT(change(128), -0.2);
  EXPECT_GT(change(128), -1.0);
  EXPECT_NEAR(change(320), 0.0, 0.1);
  EXPECT_EQ(lame::mp3LoudnessChange(testing::customMp3Settings(rate, 128, 2, 100), rate, 2,
                                    std::vector<float>(2 * rate, 0.0f)),
            0.0)
      << "silence has no loudness to change";
}

TEST(ReplayGainText, GainsHaveTwoDecimalsAndPeaksSixWhateverTheLocale) {
  EXPECT_EQ(replayGainText(-3.214), "-3.21 dB");
  EXPECT_EQ(replayGainText(2.5), "2.50 dB");
  EXPECT_EQ(replayGainText(-0.001), "0.00 dB");
  EXPECT_EQ(replayPeakText(0.9876543), "0.987654");
  EXPECT_EQ(replayPeakText(1.0), "1.000000");
}

}  // namespace
}  // namespace tonvale::audio
