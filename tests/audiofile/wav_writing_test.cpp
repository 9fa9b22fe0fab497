/*
 * Checks AudioFile's WAV output: 16-bit PCM at the stream's rate and channels, clipping of
 * out-of-range floats, silence filling a cut frame, an empty commit, and an output announced as
 * very long that ends small. readShorts opens the result with libsndfile directly and reads every
 * frame as 16-bit integers, so the tests see the stored values rather than AudioFile's own
 * reading. Several tests then also decode through the test helpers.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "audiofile/audio_file.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

using testing::TemporaryFolder;

// libsndfile fills info from the header, and the buffer is sized to frames × channels. A failed
// open is recorded with EXPECT_NE, and the buffer is returned unread.
std::vector<short> readShorts(const std::string& path, SF_INFO& info) {
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr);
  std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
  if (file != nullptr) {
    // Every frame the header announces must be read back.
    EXPECT_EQ(sf_readf_short(file, samples.data(), info.frames), info.frames);
    sf_close(file);
  }
  return samples;
}

TEST(WavWriting, WritesSixteenBitPcmWithTheStreamsRateAndChannels) {
  TemporaryFolder folder;
  const std::string path = folder.file("out.WAV");
  const auto source = testing::musicLikeSamples(22050, 2, 5000);

  testing::writeThroughAudioFile(path, 22050, 2, source, 999);

  SF_INFO info{};
  const auto shorts = readShorts(path, info);
  // The header must name a plain WAV with 16-bit PCM, even though the source is float.
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(info.samplerate, 22050);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.frames, 5000);
  const auto decoded = testing::readAllFrames(path);
  EXPECT_GT(testing::snrAfterAlignment(source, decoded.samples, 2, 0), 60.0);
}

TEST(WavWriting, ClipsValuesBeyondFullScaleInsteadOfWrapping) {
  TemporaryFolder folder;
  const std::string path = folder.file("loud.wav");
  // The values come in pairs: exact full scale, over full scale, far over, half scale and the
  // infinities, then NaN beside zero.
  const std::vector<float> source{1.0f,
                                  -1.0f,
                                  1.5f,
                                  -1.5f,
                                  40.0f,
                                  -40.0f,
                                  0.5f,
                                  -0.5f,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  0.0f};

  testing::writeThroughAudioFile(path, 8000, 2, source);

  SF_INFO info{};
  const auto shorts = readShorts(path, info);
  ASSERT_EQ(shorts.size(), source.size());
  // Positive full scale may land one step below the maximum, so only a lower bound is checked
  // here, while -1.0 must reach -32768 exactly.
  EXPECT_GE(shorts[0], 32766);
  EXPECT_EQ(shorts[1], -32768);
  EXPECT_EQ(shorts[2], 32767);
  EXPECT_EQ(shorts[3], -32768);
  EXPECT_EQ(shorts[4], 32767);
  EXPECT_EQ(shorts[5], -32768);
  // 0.5 lands near half of 32768, which is 16384, within one step of rounding.
  EXPECT_NEAR(shorts[6], 16384, 1);
  EXPECT_NEAR(shorts[7], -16384, 1);
  EXPECT_EQ(shorts[8], 32767);
  EXPECT_EQ(shorts[9], -32768);
  EXPECT_EQ(shorts[10], 0);  // not a number: silence, not a full-scale click
}

TEST(WavWriting, AStreamCutInsideAFrameIsCompletedWithSilence) {
  TemporaryFolder folder;
  const std::string path = folder.file("odd.wav");
  // Five mono samples written as a two-channel stream: the last frame lacks
  // its right sample.
  const std::vector<float> source{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};

  testing::writeThroughAudioFile(path, 8000, 2, source, 3);

  const auto decoded = testing::readAllFrames(path);
  // Five samples round up to three two-channel frames, which is six samples.
  ASSERT_EQ(decoded.samples.size(), 6u);
  for (std::size_t i = 0; i < source.size(); ++i) EXPECT_NEAR(decoded.samples[i], source[i], 1e-4);
  // The missing right sample of the last frame is stored as an exact zero.
  EXPECT_EQ(decoded.samples[5], 0.0f);
}

TEST(WavWriting, CommitWithoutSamplesWritesAnEmptyValidFile) {
  TemporaryFolder folder;
  const std::string path = folder.file("empty.wav");
  AudioFile writer;
  writer.createForWriting(path);
  writer.setOutputStream(44100, 2);
  // No writeBlock comes between setOutputStream and commit, yet the result must still open in
  // libsndfile.
  writer.commit();

  SF_INFO info{};
  (void)readShorts(path, info);
  EXPECT_EQ(info.frames, 0);
  EXPECT_EQ(info.channels, 2);
}

// An output announced past 4 GiB begins as RF64; when far less arrives (a
// source cut short, a cancelled batch's last file) libsndfile makes it a
// plain WAV again, with the sizes and tags a WAV reader expects.
TEST(WavWriting, AnOutputExpectedPastFourGibibytesThatStaysSmallEndsAsAPlainWav) {
  TemporaryFolder folder;
  const std::string path = folder.file("short.wav");
  const auto source = testing::musicLikeSamples(48000, 2, 4800);
  TagSet tags;
  tags.set(TagField::title, "Nachtstück");
  AudioFile writer;
  writer.createForWriting(path);
  writer.setOutputStream(48000, 2);
  writer.setTags(tags);
  // 6 × 3600 × 48000 = 1,036,800,000 frames are announced, far more than the 4800 written.
  writer.expectFrames(std::int64_t{6} * 3600 * 48000);
  writer.writeBlock(source);
  writer.commit();

  // The file's first four bytes must be RIFF, which marks a plain WAV header.
  EXPECT_EQ(testing::readFileBytes(path).substr(0, 4), "RIFF");
  SF_INFO info{};
  const auto shorts = readShorts(path, info);
  // Only the 4800 frames actually written are counted, not the announced length.
  EXPECT_EQ(info.frames, 4800);
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
  const auto decoded = testing::readAllFrames(path);
  EXPECT_GT(testing::snrAfterAlignment(source, decoded.samples, 2, 0), 60.0);
  AudioFile reader;
  reader.openForReading(path);
  // The title tag must survive the header change and read back through AudioFile.
  EXPECT_EQ(reader.tags().get(TagField::title), "Nachtstück");
}

}  // namespace
}  // namespace tonvale::audio
