/*
 * Encodes generated samples to MP3 through AudioFile and reads the files back to check rate,
 * channel count, length, bit rate and closeness to the source. The encode helper drives the writer
 * in the order these tests use: attach settings, create the file, declare the input stream, write
 * blocks, then commit. The round-trip test checks an exact gapless length and a signal-to-noise
 * floor. The parameterised suites check that output rate and channels follow the settings, and
 * that a single large block encodes at extreme resampling ratios. The last test checks which of
 * setMp3Parameters and attached settings decides the output.
 */
#include <gtest/gtest.h>

#include "audiofile/audio_file.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

using testing::TemporaryFolder;

void encode(const std::string& path, const Mp3EncoderSettings& settings, int rate, int channels,
            const std::vector<float>& samples) {
  AudioFile writer;
  writer.attachEncoderSettings(settings);
  writer.createForWriting(path);
  writer.setOutputStream(rate, channels);
  // Half a second of interleaved samples per block, e.g. 44100 * 2 / 2 = 44100 samples (22050
  // frames); the min below shortens the last block to what remains.
  const std::size_t block = static_cast<std::size_t>(rate * channels / 2);
  for (std::size_t at = 0; at < samples.size(); at += block) {
    writer.writeBlock({samples.data() + at, std::min(block, samples.size() - at)});
  }
  writer.commit();
}

TEST(Mp3RoundTrip, Cbr128StereoComesBackWithTheSourcesExactLengthAndCloseToIt) {
  TemporaryFolder folder;
  const std::string path = folder.file("round.MP3");
  // The extra 123 frames keep the length off a whole number of 1152-sample Layer III frames
  // (132423 / 1152 ≈ 114.95), so an exact match shows padding was trimmed.
  const std::int64_t frames = 3 * 44100 + 123;
  const auto source = testing::musicLikeSamples(44100, 2, frames);

  encode(path, testing::customMp3Settings(44100, 128, 2), 44100, 2, source);
  const auto decoded = testing::readAllFrames(path);

  EXPECT_EQ(decoded.rate, 44100);
  EXPECT_EQ(decoded.channels, 2);
  // Both the length the reader reports and the count of frames it actually decoded must equal the
  // source, not a whole-frame rounding of it.
  EXPECT_EQ(decoded.length, frames);
  EXPECT_EQ(decoded.frames(), frames);
  // Gapless decoding needs no shift. The floor sits well below what this
  // material measures and far above what a misaligned or broken stream gives.
  const double snr = testing::snrAfterAlignment(source, decoded.samples, 2, 0);
  RecordProperty("snr_db", std::to_string(snr));
  EXPECT_GT(snr, 15.0);
  const auto mpegFrames = testing::readMpegFrames(path);
  ASSERT_FALSE(mpegFrames.empty());
  // Every frame at 128 kbit/s confirms constant bit rate, with no frame written at another rate.
  for (const auto& frame : mpegFrames) EXPECT_EQ(frame.bitrate, 128);
}

// One output-shape case: the source's rate and channels, the encoder settings, and the rate and
// channel count the decoded file must have; name becomes the test's suffix.
struct ShapeCase {
  const char* name;
  int sourceRate;
  int sourceChannels;
  Mp3EncoderSettings settings;
  int expectedRate;
  int expectedChannels;
};

class Mp3OutputShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Mp3OutputShape, FollowsTheSettingsRateAndChannels) {
  const ShapeCase& c = GetParam();
  TemporaryFolder folder;
  const std::string path = folder.file("shape.mp3");
  // The frame count equals the source rate, so each source is exactly one second long.
  const auto source = testing::musicLikeSamples(c.sourceRate, c.sourceChannels, c.sourceRate);

  encode(path, c.settings, c.sourceRate, c.sourceChannels, source);
  const auto decoded = testing::readAllFrames(path);

  EXPECT_EQ(decoded.rate, c.expectedRate);
  EXPECT_EQ(decoded.channels, c.expectedChannels);
  // One second of source, resampled or not, comes back as one second.
  EXPECT_NEAR(static_cast<double>(decoded.frames()), c.expectedRate, c.expectedRate * 0.002);
}

// A settings rate of 0 leaves the source rate in place except for the 5512 Hz source, which must
// come back at 8000 Hz; the mono source asked for as two channels with a further argument must
// still decode as one channel.
INSTANTIATE_TEST_SUITE_P(
    RatesAndChannels, Mp3OutputShape,
    ::testing::Values(
        ShapeCase{"SourceRateKept", 48000, 2, testing::customMp3Settings(0, 192, 2), 48000, 2},
        ShapeCase{"ResampledTo22050", 44100, 2, testing::customMp3Settings(22050, 64, 2), 22050, 2},
        ShapeCase{"ForcedMono", 44100, 2, testing::customMp3Settings(44100, 96, 1), 44100, 1},
        ShapeCase{"MonoSourceAsStereo", 32000, 1, testing::customMp3Settings(0, 96, 2, 1), 32000,
                  1},
        ShapeCase{"SixChannelsMixedToStereo", 48000, 6, testing::customMp3Settings(0, 160, 2),
                  48000, 2},
        ShapeCase{"OddSourceRate", 5512, 2, testing::customMp3Settings(0, 32, 2), 8000, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The writer takes blocks of any length. One block of four seconds makes
// LAME write many frames in one call: at a high output rate from a low input
// rate (more output than input samples), and at the highest bit rate of the
// lowest output rate (2.5 bytes for every output sample).
struct LargeBlockCase {
  const char* name;
  int sourceRate;
  int sourceChannels;
  Mp3EncoderSettings settings;
  // Only the rate is checked here; the decoded channel count is not compared.
  int expectedRate;
};

class Mp3LargeBlock : public ::testing::TestWithParam<LargeBlockCase> {};

TEST_P(Mp3LargeBlock, EncodesWhateverTheResamplingRatio) {
  const LargeBlockCase& c = GetParam();
  TemporaryFolder folder;
  const std::string path = folder.file("large.mp3");
  const int seconds = 4;
  const auto source =
      testing::musicLikeSamples(c.sourceRate, c.sourceChannels, c.sourceRate * seconds);

  AudioFile writer;
  writer.attachEncoderSettings(c.settings);
  writer.createForWriting(path);
  writer.setOutputStream(c.sourceRate, c.sourceChannels);
  // The whole four seconds go in one writeBlock call, unlike encode, which splits into half-second
  // blocks.
  writer.writeBlock({source.data(), source.size()});
  writer.commit();

  const auto decoded = testing::readAllFrames(path);
  EXPECT_EQ(decoded.rate, c.expectedRate);
  // A 0.2% tolerance on four seconds, e.g. 44100 * 4 * 0.002 ≈ 353 frames.
  EXPECT_NEAR(static_cast<double>(decoded.frames()), c.expectedRate * seconds,
              c.expectedRate * seconds * 0.002);
}

INSTANTIATE_TEST_SUITE_P(
    ResamplingRatios, Mp3LargeBlock,
    ::testing::Values(LargeBlockCase{"Mono8000To44100", 8000, 1,
                                     testing::customMp3Settings(44100, 320, 1), 44100},
                      LargeBlockCase{
                          "Mono8000To44100Stereo", 8000, 1,
                          testing::customMp3Settings(44100, 128, 2, channel_mode::stereo), 44100},
                      LargeBlockCase{"Stereo8000To48000", 8000, 2,
                                     testing::customMp3Settings(48000, 320, 2), 48000},
                      LargeBlockCase{"Stereo48000To8000AtTheTopRate", 48000, 2,
                                     testing::customMp3Settings(8000, 160, 2), 8000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mp3Parameters, AreUsedWhenNoSettingsAreAttachedAndAttachedSettingsWin) {
  TemporaryFolder folder;
  const auto source = testing::musicLikeSamples(44100, 2, 44100);
  AudioFile writer;
  // Output rate 22050 Hz and 48 kbit/s, as the expectations on parameters.mp3 confirm; no settings
  // are attached yet.
  writer.setMp3Parameters(22050, 48, 2);
  writer.createForWriting(folder.file("parameters.mp3"));
  writer.setOutputStream(44100, 2);
  writer.writeBlock(source);
  writer.commit();
  // The same writer is reused after commit; attaching settings now must override the earlier
  // parameters for the second file.
  writer.attachEncoderSettings(testing::customMp3Settings(32000, 96, 1));
  writer.createForWriting(folder.file("attached.mp3"));
  writer.setOutputStream(44100, 2);
  writer.writeBlock(source);
  writer.commit();

  const auto parameters = testing::readMpegFrames(folder.file("parameters.mp3"));
  const auto attached = testing::readMpegFrames(folder.file("attached.mp3"));
  ASSERT_GT(parameters.size(), 2u);
  ASSERT_GT(attached.size(), 2u);
  // Only rate and bit rate are compared, on the second frame of each file; the channel values are
  // not checked.
  EXPECT_EQ(parameters[1].rate, 22050);
  EXPECT_EQ(parameters[1].bitrate, 48);
  EXPECT_EQ(attached[1].rate, 32000);
  EXPECT_EQ(attached[1].bitrate, 96);
}

}  // namespace
}  // namespace tonvale::audio
