/*
 * Tests the WAV-side options of a conversion, CD-quality resampling and peak normalising, together
 * with tag carrying and the MP3 encoder-quality setting. Each test builds a JobBench, sets its
 * settings, writes a generated source into the bench's folder, and runs decodeToWav or encodeToMp3
 * through bench.context. The result is then read back with the fixture readers to check rate,
 * channels, frame counts, peak level or raw bytes. Parameterised suites run CD conversion over
 * three sources and normalising over five stored levels. Single tests cover byte identity when an
 * option has nothing to do, progress and cancelling across normalising's two reads, level
 * clamping, tag round trips and cut tags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kestra/conversion/conversion_job.h"
#include "kestra/conversion/mp3_settings.h"
#include "kestra/conversion/wav_options.h"
#include "tests/conversion/job_audio.h"
#include "tests/conversion/job_bench.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale {
namespace {

using testing::AudioProperties;
using testing::expectConverted;
using testing::JobBench;

// Largest absolute sample value; 0 for an empty vector.
double peakOf(const std::vector<float>& samples) {
  double peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::fabs(static_cast<double>(sample)));
  return peak;
}

// Amplitude ratio to decibels: 0.5 gives about -6.02 dB and 1.0 gives 0 dB.
double decibels(double ratio) {
  return 20.0 * std::log10(ratio);
}

struct CdCase {
  const char* name;
  int rate;
  int channels;
  std::int64_t frames;
};

void PrintTo(const CdCase& c, std::ostream* out) {
  *out << c.name;
}

class CdQuality : public ::testing::TestWithParam<CdCase> {};

TEST_P(CdQuality, GivesStereoAt44100HzOfTheSameDuration) {
  const CdCase& c = GetParam();
  JobBench bench;
  bench.settings.wavDecodeToCD = true;
  testing::writeMp3(bench.file("source.mp3"), c.rate, c.channels, c.frames,
                    testing::customMp3Settings(c.rate, 128, c.channels));

  expectConverted(bench, decodeToWav(bench.file("source.mp3"), bench.context));

  const auto wav = testing::readAllFrames(bench.file("source.wav"));
  EXPECT_EQ(wav.rate, 44100);
  EXPECT_EQ(wav.channels, 2);
  // Duration is kept by scaling the frame count, e.g. 48321 frames at 48000 Hz give round(48321 *
  // 44100 / 48000) = round(44394.92) = 44395 frames; within one frame is accepted.
  const double expected = std::round(static_cast<double>(c.frames) * 44100.0 / c.rate);
  EXPECT_NEAR(static_cast<double>(wav.frames()), expected, 1.0);
  // The sound survives the resampling: the source resampled by the same
  // ratio would match; here the decoded source's level is kept.
  const auto source = testing::readAllFrames(bench.file("source.mp3"));
  EXPECT_NEAR(peakOf(wav.samples), peakOf(source.samples), peakOf(source.samples) * 0.1);
  // Samples are interleaved, so positions i and i + 1 hold one frame's left and right channels.
  if (c.channels == 1) {
    for (std::size_t i = 0; i + 1 < wav.samples.size(); i += 2)
      ASSERT_EQ(wav.samples[i], wav.samples[i + 1]) << "a mono source goes to both channels";
  }
}

// Frame counts such as 48000 + 321 are not whole seconds, so the scaled frame count is fractional
// and its rounding is exercised.
INSTANTIATE_TEST_SUITE_P(Sources, CdQuality,
                         ::testing::Values(CdCase{"Stereo48000", 48000, 2, 48000 + 321},
                                           CdCase{"Mono22050", 22050, 1, 22050 + 77},
                                           CdCase{"Mono44100", 44100, 1, 30000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CdQuality, ASourceAlreadyAtCdQualityGivesTheSameBytesAsTheOptionOff) {
  // Each call gets its own bench, so the two runs share no files; equal bytes show the option
  // changes nothing for a 44100 Hz stereo source.
  const auto decodeWith = [](bool cdQuality) {
    JobBench bench;
    bench.settings.wavDecodeToCD = cdQuality;
    testing::writeMp3(bench.file("cd.mp3"), 44100, 2, 30000,
                      testing::customMp3Settings(44100, 128, 2));
    EXPECT_EQ(decodeToWav(bench.file("cd.mp3"), bench.context).kind, OutcomeKind::converted);
    return testing::readFileBytes(bench.file("cd.wav"));
  };
  EXPECT_EQ(decodeWith(true), decodeWith(false));
}

TEST(CdQuality, AnMp3EncodingIgnoresTheWavOptions) {
  JobBench bench;
  bench.settings.wavDecodeToCD = true;
  bench.settings.wavNormalize = true;
  testing::writeToneWav(bench.file("voice.wav"), 22050, 1, 22050);
  audio::Mp3EncoderSettings settings;
  settings.setChannels(1);
  bench.audioWrite.attachEncoderSettings(settings);

  expectConverted(bench, encodeToMp3(bench.file("voice.wav"), bench.context));

  // The MP3 keeps the source's 22050 Hz, one channel and 22050 frames, so the WAV options applied
  // no resampling or channel change to it.
  EXPECT_EQ(testing::propertiesOf(bench.file("voice.mp3")), (AudioProperties{22050, 1, 22050}));
}

struct LevelCase {
  const char* name;
  std::int16_t stored;
  double expectedPercent;
  float sourceGain;  // how loud the source is made before encoding
};

void PrintTo(const LevelCase& c, std::ostream* out) {
  *out << c.name;
}

class Normalise : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Normalise, SetsThePeakToTheLevelWithoutClipping) {
  const LevelCase& c = GetParam();
  JobBench bench;
  bench.settings.wavNormalize = true;
  bench.settings.wavNormalizeValue = c.stored;
  auto samples = testing::musicLikeSamples(44100, 2, 44100);
  // A gain of 3.5 drives many samples past full scale, where the clamp flattens them; normalising
  // must then bring the peak down to the level.
  for (float& sample : samples) sample = std::clamp(sample * c.sourceGain, -1.0f, 1.0f);
  testing::writeThroughAudioFile(bench.file("source.mp3"), 44100, 2, samples);

  expectConverted(bench, decodeToWav(bench.file("source.mp3"), bench.context));

  const auto wav = testing::readAllFrames(bench.file("source.wav"));
  EXPECT_EQ(wav.frames(), 44100);
  // Rescaled so that the largest positive 16-bit sample, 32767, counts as exactly 100 %.
  const double peak = peakOf(wav.samples) * 32768.0 / 32767.0;
  EXPECT_NEAR(decibels(peak), decibels(c.expectedPercent / 100.0), 0.1);
  // Clipping would flatten several samples at the top; the peak is one.
  const auto atTop = std::count_if(wav.samples.begin(), wav.samples.end(), [](float sample) {
    return std::fabs(sample) >= 32767.0f / 32768.0f;
  });
  EXPECT_LE(atTop, 2);
}

// Stored levels 250 and -7 lie outside 1 to 100 and are expected to act as 100 % and 1 %, the same
// clamp the clampedNormalizeLevel test checks.
INSTANTIATE_TEST_SUITE_P(Levels, Normalise,
                         ::testing::Values(LevelCase{"Full", 100, 100.0, 1.0f},
                                           LevelCase{"Half", 50, 50.0, 1.0f},
                                           LevelCase{"LoudSourceDown", 100, 100.0, 3.5f},
                                           LevelCase{"AboveTheRangeIsFull", 250, 100.0, 1.0f},
                                           LevelCase{"BelowTheRangeIsOnePercent", -7, 1.0, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Normalise, CountsBothReadsInTheFilesProgress) {
  JobBench bench;
  bench.settings.wavNormalize = true;
  bench.settings.wavNormalizeValue = 80;
  bench.settings.wavDecodeToCD = true;
  testing::writeMp3(bench.file("long.mp3"), 48000, 2, 4 * 48000,
                    testing::customMp3Settings(48000, 128, 2));

  expectConverted(bench, decodeToWav(bench.file("long.mp3"), bench.context));

  // Half a second per block, four seconds read twice: 8 + 8 reports, the
  // first read ending at half way (halves round to even).
  EXPECT_EQ(bench.progress.percents, (std::vector<std::int16_t>{6, 12, 19, 25, 31, 38, 44, 50, 56,
                                                                62, 69, 75, 81, 88, 94, 100}));
}

TEST(Normalise, CancellingDuringTheFirstReadLeavesNoFile) {
  JobBench bench;
  bench.settings.wavNormalize = true;
  testing::writeMp3(bench.file("long.mp3"), 44100, 2, 4 * 44100);
  // Setting isIdle at the sixth yield cancels the job while the first read is still running; by
  // then only two of the sixteen reports, 6 and 12, have been made.
  bench.desktop.onYield = [&](int yield) {
    if (yield == 6) bench.batch.isIdle = true;
  };

  EXPECT_EQ(decodeToWav(bench.file("long.mp3"), bench.context).kind, OutcomeKind::cancelled);

  // No WAV is left behind, not even a partial one.
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"long.mp3"}));
  EXPECT_EQ(bench.progress.percents, (std::vector<std::int16_t>{6, 12}));
}

TEST(WavOptions, LevelsAreClampedToOneToHundredPercent) {
  EXPECT_EQ(clampedNormalizeLevel(-32768), 1);
  EXPECT_EQ(clampedNormalizeLevel(0), 1);
  EXPECT_EQ(clampedNormalizeLevel(1), 1);
  EXPECT_EQ(clampedNormalizeLevel(73), 73);
  EXPECT_EQ(clampedNormalizeLevel(100), 100);
  EXPECT_EQ(clampedNormalizeLevel(250), 100);
}

TEST(Tags, AWavToMp3ToWavRoundTripKeepsTheSevenFields) {
  audio::TagSet tags;
  tags.set(audio::TagField::title, "\xd0\x9d\xd0\xbe\xd1\x87\xd1\x8c \xe2\x80\x94 \xe5\xa4\x9c");
  tags.set(audio::TagField::artist, "Sigur R\xc3\xb3s");
  tags.set(audio::TagField::album, "\xce\x86\xce\xbb\xce\xbc\xcf\x80\xce\xbf\xcf\x85\xce\xbc");
  tags.set(audio::TagField::year, "2002");
  tags.set(audio::TagField::track, "3/8");
  tags.set(audio::TagField::genre, "Post-Rock");
  tags.set(audio::TagField::comment, "\xe2\x99\xab live");

  // Two benches: the MP3 made by the first is copied into the second, so decoding runs in a folder
  // of its own and its song.wav cannot clash with the original source.
  JobBench encoding;
  {
    audio::AudioFile source;
    source.createForWriting(encoding.file("song.wav"));
    source.setTags(tags);
    source.setOutputStream(44100, 2);
    source.writeBlock(testing::musicLikeSamples(44100, 2, 22050));
    source.commit();
  }
  expectConverted(encoding, encodeToMp3(encoding.file("song.wav"), encoding.context));

  JobBench decoding;
  std::filesystem::copy_file(encoding.file("song.mp3"), decoding.file("song.mp3"));
  expectConverted(decoding, decodeToWav(decoding.file("song.mp3"), decoding.context));

  audio::AudioFile result;
  result.openForReading(decoding.file("song.wav"));
  // Every field in allTagFields is compared, and a mismatch is reported with the field's name.
  for (const auto field : audio::allTagFields) {
    EXPECT_EQ(result.tags().get(field), tags.get(field)) << audio::tagFieldName(field);
  }
}

// A WAV file's INFO text holds 2045 bytes a field (libsndfile reads no more
// back, and dropped a longer one without a word when writing): a longer tag
// is cut at a character's boundary and the row says so.
TEST(Tags, TextTooLongForAWavInfoChunkIsCutAtACharacterAndTheRowSaysSo) {
  audio::TagSet tags;
  tags.set(audio::TagField::title, "Kurz");
  std::string comment;
  while (comment.size() < 70'000) comment += "\xc3\xa4";  // "ä", two bytes each
  tags.set(audio::TagField::comment, comment);

  JobBench bench;
  {
    audio::AudioFile source;
    // The source is an MP3, so the long comment reaches the WAV only through decoding.
    source.attachEncoderSettings(testing::customMp3Settings(22050, 64, 1, 3));
    source.createForWriting(bench.file("song.mp3"));
    source.setTags(tags);
    source.setOutputStream(22050, 1);
    source.writeBlock(testing::musicLikeSamples(22050, 1, 11025));
    source.commit();
  }
  const FileOutcome outcome = decodeToWav(bench.file("song.mp3"), bench.context);
  expectConverted(bench, outcome);
  EXPECT_EQ(outcome.note,
            "Its comment was cut to 2045 bytes: a WAV file's INFO text holds no more.");

  audio::AudioFile result;
  result.openForReading(bench.file("song.wav"));
  EXPECT_EQ(result.tags().get(audio::TagField::title), "Kurz");
  // The comment is two-byte characters and 2045 is odd, so the limit falls inside the 1023rd
  // character; 2044 bytes keep 1022 whole characters and the split one is dropped.
  EXPECT_EQ(result.tags().get(audio::TagField::comment), comment.substr(0, 2044))
      << "cut before the character the limit falls in";
}

TEST(EncoderQuality, ReachesLameForCustomSettingsOnly) {
  // Each call builds its own bench and passes the settings to the writer through applyMp3Settings,
  // so two runs differ only in preset and quality, and whole files are compared byte for byte.
  const auto encodeWith = [](std::int16_t preset, std::int16_t quality) {
    JobBench bench;
    bench.settings.mp3PresetType = preset;
    bench.settings.mp3SamplingFreq = 7;
    bench.settings.mp3BitRateQuality = 9;
    bench.settings.mp3Encoderquality = quality;
    audio::Mp3EncoderSettings encoder;
    applyMp3Settings(bench.settings, encoder, bench.audioWrite, bench.desktop);
    testing::writeToneWav(bench.file("a.wav"), 44100, 2, 44100);
    EXPECT_EQ(encodeToMp3(bench.file("a.wav"), bench.context).kind, OutcomeKind::converted);
    return testing::readFileBytes(bench.file("a.mp3"));
  };
  // Quality 0 and 9 give different bytes under custom settings, which shows the value reaches the
  // encoder.
  EXPECT_NE(encodeWith(0, 0), encodeWith(0, 9));
  EXPECT_EQ(encodeWith(0, 12), encodeWith(0, 9)) << "beyond the slider is its fastest end";
  EXPECT_EQ(encodeWith(7, 0), encodeWith(7, 9)) << "a preset keeps its own";
}

}  // namespace
}  // namespace tonvale
