#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "audiofile/audio_file.h"
#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

// One fixture with its expected rate, channel count, length in frames, and whether every sample
// must be exactly zero.
struct MpegCase {
  const char* fixture;
  int rate;
  int channels;
  std::int64_t length;
  bool silent;
};

class MpegReading : public ::testing::TestWithParam<MpegCase> {};

// The lengths are what `mpg123 -w` writes for these files (make-fixtures.sh):
// exact gapless lengths where a LAME header tells them, whole frames where the
// format carries no such information (Layers I and II).
TEST_P(MpegReading, DecodesTheWholeStreamWithItsOwnRateChannelsAndExactLength) {
  const MpegCase& c = GetParam();

  const auto decoded = testing::readAllFrames(testing::fixturePath(c.fixture), 3001);

  EXPECT_EQ(decoded.rate, c.rate);
  EXPECT_EQ(decoded.channels, c.channels);
  EXPECT_EQ(decoded.length, c.length);
  EXPECT_EQ(decoded.frames(), c.length);
  float peak = 0.0f;
  for (const float sample : decoded.samples) peak = std::max(peak, std::fabs(sample));
  if (c.silent) {
    EXPECT_EQ(peak, 0.0f);
  } else {
    EXPECT_GT(peak, 0.2f);  // the fixtures' tones peak at 0.3
    EXPECT_LT(peak, 0.4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    LayersOneToThree, MpegReading,
    ::testing::Values(MpegCase{"silence-10-frames.mp1", 44100, 2, 3840, true},
                      MpegCase{"tone-48k-stereo.mp2", 48000, 2, 14976, false},
                      MpegCase{"vbr-id3-44k-stereo.mp3", 44100, 2, 22050, false},
                      MpegCase{"audio-only-22k-mono.mpg", 22050, 1, 11025, false},
                      MpegCase{"camera-system-stream.mpg", 44100, 1, 44928, false}),
    [](const auto& info) {
      std::string name = info.param.fixture;
      // Test names may hold only letters, digits and underscores, so "tone-48k-stereo.mp2" becomes
      // "tone_48k_stereo_mp2".
      std::replace_if(
          name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
      return name;
    });

TEST(MpegReadingContent, AnMpegFileNamedWavIsDecodedByItsContent) {
  testing::TemporaryFolder folder;
  const std::string path = folder.file("misnamed.wav");
  // The copy keeps the MP3 bytes under a .wav name; decoding must still give the fixture's 22050
  // frames.
  std::filesystem::copy_file(testing::fixturePath("vbr-id3-44k-stereo.mp3"), path);

  const auto decoded = testing::readAllFrames(path);

  EXPECT_EQ(decoded.frames(), 22050);
}

// Least significant byte first, e.g. 2000 (0x07D0) becomes D0 07 00 00.
void appendLittleEndian(std::string& to, std::uint32_t value) {
  for (int byte = 0; byte < 4; ++byte)
    to.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
}

// An APEv2 tag with one item, footer only, as taggers put it before ID3v1.
std::string apeTag() {
  std::string item;
  const std::string value = "Fixture tone";
  // Item layout: value length, item flags, NUL-terminated key, then the value without terminator.
  appendLittleEndian(item, static_cast<std::uint32_t>(value.size()));
  appendLittleEndian(item, 0);
  item += std::string("Title") + '\0' + value;
  // Footer: preamble, version 2000, tag size counting items plus this 32-byte footer, item count
  // 1, flags 0, then eight reserved zero bytes.
  std::string tag = item + "APETAGEX";
  appendLittleEndian(tag, 2000);
  appendLittleEndian(tag, static_cast<std::uint32_t>(item.size() + 32));
  appendLittleEndian(tag, 1);
  appendLittleEndian(tag, 0);
  return tag + std::string(8, '\0');
}

TEST(MpegReadingContent, AnApeTagBeforeTheId3v1TagIsNotDecodedAsSound) {
  testing::TemporaryFolder folder;
  const std::string path = folder.file("tagged.mp3");
  std::string bytes = testing::readFileBytes(testing::fixturePath("vbr-id3-44k-stereo.mp3"));
  // The last 128 bytes must be the ID3v1 tag so the APE tag lands directly before it.
  ASSERT_EQ(bytes.substr(bytes.size() - 128, 3), "TAG");
  bytes.insert(bytes.size() - 128, apeTag());
  testing::writeTextFile(path, bytes);

  const auto decoded = testing::readAllFrames(path);

  EXPECT_EQ(decoded.length, 22050);
  EXPECT_EQ(decoded.frames(), 22050);
}

TEST(MpegReadingContent, AVideoWithoutSoundFailsInsteadOfDecodingNoise) {
  AudioFile reader;
  try {
    reader.openForReading(testing::fixturePath("video-only.mpg"));
    // Reached only if opening returns normally; a RunTimeError must be thrown instead.
    FAIL() << "a video without audio was opened";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 32001);
    // The description must name the file and state that it is without MPEG audio.
    EXPECT_NE(error.description().find("video-only.mpg"), std::string::npos);
    EXPECT_NE(error.description().find("without MPEG audio"), std::string::npos);
  }
}

}  // namespace
}  // namespace tonvale::audio
