/*
 * Checks that WAV-family files of many codecs, rates and channel counts read back with their rate,
 * channel count, length and samples. Each parameter case writes a music-like source with
 * testing::writeWav and reads it back with testing::readAllFrames in blocks of 1000 samples. Two
 * plain tests cover blocks that end inside a frame and a WAV stored under an .mp3 name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

using testing::TemporaryFolder;

// format combines a libsndfile container and codec. name is also the instantiated test's name.
struct WavCase {
  const char* name;
  int format;
  int rate;
  int channels;
  double snrFloor;  // against the float source; lossy codecs get a low floor
};

class WavReading : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavReading, GivesRateChannelsExactLengthAndTheSamples) {
  const WavCase& c = GetParam();
  TemporaryFolder folder;
  const std::string path = folder.file("input.wav");
  // This is half a second plus 17 frames; for example, 22050 Hz gives 11025 + 17 = 11042 frames, a
  // length that is not a whole number of read blocks.
  const std::int64_t frames = c.rate / 2 + 17;
  const auto source = testing::musicLikeSamples(c.rate, c.channels, frames);
  testing::writeWav(path, c.rate, c.channels, source, c.format);

  const auto decoded = testing::readAllFrames(path, 1000);

  EXPECT_EQ(decoded.rate, c.rate);
  EXPECT_EQ(decoded.channels, c.channels);
  // The block codecs store whole blocks; libsndfile reports the padded length.
  const int codec = c.format & SF_FORMAT_SUBMASK;
  // The exact-length check is skipped only for IMA ADPCM, MS ADPCM and GSM 6.10; every other check
  // still applies to them.
  if (codec != SF_FORMAT_IMA_ADPCM && codec != SF_FORMAT_MS_ADPCM && codec != SF_FORMAT_GSM610) {
    EXPECT_EQ(decoded.length, frames);
  }
  // Whatever length is reported, the frames actually delivered must match it.
  EXPECT_EQ(decoded.frames(), decoded.length);
  // The floor comes from the case, so the block codecs pass with 8 or 3 while the PCM and float
  // cases must reach 60.
  EXPECT_GT(testing::snrAfterAlignment(source, decoded.samples, c.channels, 0), c.snrFloor);
}

// The lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    EveryCommonWavFlavour, WavReading,
    ::testing::Values(WavCase{"Pcm8Mono8k", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 25},
                      WavCase{"Pcm16Stereo44k", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 60},
                      WavCase{"Pcm24Stereo48k", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 60},
                      WavCase{"Pcm32Mono22k", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 22050, 1, 60},
                      WavCase{"FloatStereo32k", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32000, 2, 60},
                      WavCase{"Extensible6Channels", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 48000, 6,
                              60},
                      WavCase{"ImaAdpcmStereo", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 2, 8},
                      WavCase{"MuLawMono11k", SF_FORMAT_WAV | SF_FORMAT_ULAW, 11025, 1, 25},
                      WavCase{"ALawStereo16k", SF_FORMAT_WAV | SF_FORMAT_ALAW, 16000, 2, 25},
                      WavCase{"MsAdpcmMono", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 44100, 1, 8},
                      WavCase{"Gsm610Mono8k", SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1, 3},
                      WavCase{"Rf64Stereo", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 44100, 2, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavReadingBlocks, BlocksThatEndInsideAFrameLoseNoSample) {
  TemporaryFolder folder;
  const std::string path = folder.file("three.wav");
  // 1001 frames of 3 channels make 3003 samples. At 7 per block that is 429 blocks, and a block
  // ends on a frame boundary only when its end, a multiple of 7, is also a multiple of 3, which
  // happens for every third block.
  const auto source = testing::musicLikeSamples(11025, 3, 1001);
  testing::writeWav(path, 11025, 3, source, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

  // 7 samples per block: every block but some ends inside a 3-channel frame.
  const auto decoded = testing::readAllFrames(path, 7);

  ASSERT_EQ(decoded.samples.size(), source.size());
  // Float WAV keeps the float samples exactly, so plain equality is checked.
  EXPECT_EQ(decoded.samples, source);
}

TEST(WavReadingBlocks, TheExtensionDoesNotDecideTheReader) {
  TemporaryFolder folder;
  // The name ends in .mp3 but the content is WAV; the rate and length must come from the content.
  const std::string path = folder.file("really-a-wav.mp3");
  testing::writeToneWav(path, 8000, 1, 4000);

  const auto decoded = testing::readAllFrames(path);

  EXPECT_EQ(decoded.rate, 8000);
  EXPECT_EQ(decoded.frames(), 4000);
}

}  // namespace
}  // namespace tonvale::audio
