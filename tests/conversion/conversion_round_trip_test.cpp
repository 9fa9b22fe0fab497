/*
 * Runs whole conversions on real audio files and checks the results the way a decoder reads them
 * back: frame count, channels, sampling rate and, through a signal-to-noise ratio after alignment,
 * how close the sound stays to its source. The cases cover WAV and the libsndfile formats to MP3,
 * MPEG audio of each layer to WAV, channel and rate changes, tags, and a source whose content does
 * not match its extension. Each case gets a fresh JobBench, whose attached MP3 settings apply
 * unless a test attaches its own, and expectConverted checks the outcome rules they share.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "filetypes/convertible_types.h"
#include "kestra/conversion/conversion_job.h"
#include "kestra/platform/file_system.h"
#include "tests/conversion/job_audio.h"
#include "tests/conversion/job_bench.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale {
namespace {

using testing::AudioProperties;
using testing::expectConverted;
using testing::JobBench;

// How close the converted sound is to the source, frame by frame.
double snrOf(const std::string& converted, const std::vector<float>& source, int channels) {
  // Reads the output back through the same reader used for fixtures, so both sides are compared as
  // decoded float frames.
  return testing::snrAfterAlignment(source, testing::readAllFrames(converted).samples, channels);
}

// Floors far below what the codec reaches on this material and far above
// what a mangled layout (wrong rate, channels read as frames) gives.
constexpr double mp3Floor = 12.0;
// A PCM round trip should come far closer than the lossy codec, so this floor is higher.
constexpr double pcmFloor = 60.0;

TEST(ConversionRoundTrip, EncodesAStereoWavWithTheFirstStartsMp3Settings) {
  JobBench bench;
  // 57330 stereo frames are 114660 samples, a little more than two blocks of 44100.
  testing::writeToneWav(bench.file("song.wav"), 44100, 2, 57330);

  expectConverted(bench, encodeToMp3(bench.file("song.wav"), bench.context));

  // Blocks of 44100 samples: 38.46, 76.92 and 100 percent.
  EXPECT_EQ(bench.progress.percents, (std::vector<std::int16_t>{38, 77, 100}));
  EXPECT_EQ(testing::propertiesOf(bench.file("song.mp3")), (AudioProperties{57330, 2, 44100}));
  // The reference is musicLikeSamples of the same rate, channels and length, which this test takes
  // as what writeToneWav wrote.
  EXPECT_GT(snrOf(bench.file("song.mp3"), testing::musicLikeSamples(44100, 2, 57330), 2), mp3Floor);
  // The output lands beside the source with only its extension changed.
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"song.mp3", "song.wav"}));
}

TEST(ConversionRoundTrip, DecodesAnMp3ToAWavOfTheSameLengthAndSound) {
  JobBench bench;
  testing::writeMp3(bench.file("song.mp3"), 44100, 2, 57330);
  // The reference is the MP3 as decoded, not the material before encoding, so the PCM floor
  // measures only the decoding step.
  const std::vector<float> decodedSource = testing::readAllFrames(bench.file("song.mp3")).samples;

  expectConverted(bench, decodeToWav(bench.file("song.mp3"), bench.context));

  EXPECT_EQ(testing::propertiesOf(bench.file("song.wav")), (AudioProperties{57330, 2, 44100}));
  EXPECT_GT(snrOf(bench.file("song.wav"), decodedSource, 2), pcmFloor);
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"song.mp3", "song.wav"}));
}

TEST(ConversionRoundTrip, BlocksThatEndInsideAFrameLoseNoSample) {
  // Stereo at 11025 Hz reads blocks of 11025 samples: every other block
  // ends in the middle of a frame.
  JobBench bench;
  std::filesystem::create_directory(bench.folder.path() / "out");
  bench.settings.mainDecodeInSameFolder = false;
  // The copy goes to out so that it can keep the source's name.
  bench.settings.mainDecodePath = bench.file("out");
  testing::writeToneWav(bench.file("odd.wav"), 11025, 2, 30001);

  expectConverted(bench, decodeToWav(bench.file("odd.wav"), bench.context));

  // 30001 frames are 60002 samples; 60002 / 11025 is about 5.44, which means six blocks and six
  // reports.
  EXPECT_EQ(bench.progress.percents.size(), 6u);
  const auto source = testing::readAllFrames(bench.file("odd.wav"));
  const auto copy = testing::readAllFrames(bench.file("out/odd.wav"));
  EXPECT_EQ(copy.rate, 11025);
  EXPECT_EQ(copy.channels, 2);
  // Exact equality rather than a floor: a block seam must not drop or shift a single sample.
  EXPECT_TRUE(copy.samples == source.samples) << "16-bit samples pass through unchanged";
}

struct MpegSourceCase {
  const char* fixture;
  const char* name;  // under which the job sees it
  // The WAV name the job should derive from name.
  const char* output;
  // A frame count of 0 tells the loop to take the decoded length of the source instead.
  AudioProperties expected;
};

TEST(ConversionRoundTrip, DecodesEveryKindOfMpegAudioToWav) {
  const MpegSourceCase cases[] = {
      {"silence-10-frames.mp1", "quiet.mp1", "quiet.wav", {3840, 2, 44100}},
      {"tone-48k-stereo.mp2", "tone.mp2", "tone.wav", {0, 2, 48000}},
      {"vbr-id3-44k-stereo.mp3", "tagged.mp3", "tagged.wav", {22050, 2, 44100}},
      {"audio-only-22k-mono.mpg", "voice.mpg", "voice.wav", {11025, 1, 22050}},
      {"camera-system-stream.mpg", "take.2.mpg", "take.2.wav", {44928, 1, 44100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    JobBench bench;
    // Copied under a new name so the output name is derived from name; take.2.mpg keeps its inner
    // dot and becomes take.2.wav.
    std::filesystem::copy_file(testing::fixturePath(c.fixture), bench.file(c.name));
    AudioProperties expected = c.expected;
    // Layer II has no gapless length: whatever the library decodes.
    if (expected.frames == 0) expected.frames = testing::propertiesOf(bench.file(c.name)).frames;

    const FileOutcome outcome = decodeToWav(bench.file(c.name), bench.context);
    expectConverted(bench, outcome);

    EXPECT_EQ(outcome.output, bench.file(c.output));
    EXPECT_EQ(testing::propertiesOf(bench.file(c.output)), expected);
  }
}

// Mono at 64 kbit/s, used both for encoding the WAV and for writing the MP3 fixture in the
// decoding half.
audio::Mp3EncoderSettings monoAtTheSourceRate() {
  audio::Mp3EncoderSettings settings;  // sampling frequency 0: the source's own
  settings.setChannels(1);
  settings.setBitrate(64);
  return settings;
}

TEST(ConversionRoundTrip, AMonoSourceStaysMonoAtItsOwnRateBothWays) {
  JobBench encoding;
  testing::writeToneWav(encoding.file("voice.wav"), 11025, 1, 30000);
  // Replaces the first-start settings that JobBench attached.
  encoding.audioWrite.attachEncoderSettings(monoAtTheSourceRate());
  expectConverted(encoding, encodeToMp3(encoding.file("voice.wav"), encoding.context));
  // 11025 Hz survives because the attached settings leave the rate to the source.
  EXPECT_EQ(testing::propertiesOf(encoding.file("voice.mp3")), (AudioProperties{30000, 1, 11025}));
  EXPECT_GT(snrOf(encoding.file("voice.mp3"), testing::musicLikeSamples(11025, 1, 30000), 1),
            mp3Floor);

  // A separate bench, so the decoding half starts in its own empty folder with a fresh batch.
  JobBench decoding;
  testing::writeMp3(decoding.file("voice.mp3"), 11025, 1, 30000, monoAtTheSourceRate());
  expectConverted(decoding, decodeToWav(decoding.file("voice.mp3"), decoding.context));
  EXPECT_EQ(testing::propertiesOf(decoding.file("voice.wav")), (AudioProperties{30000, 1, 11025}));
  EXPECT_GT(snrOf(decoding.file("voice.wav"),
                  testing::readAllFrames(decoding.file("voice.mp3")).samples, 1),
            pcmFloor);
}

TEST(ConversionRoundTrip, ASixChannelWavBecomesAStereoMp3) {
  JobBench bench;
  testing::writeToneWav(bench.file("surround.wav"), 44100, 6, 44100);

  expectConverted(bench, encodeToMp3(bench.file("surround.wav"), bench.context));

  // Six channels become two under the bench's default settings, while length and rate stay the
  // same.
  EXPECT_EQ(testing::propertiesOf(bench.file("surround.mp3")), (AudioProperties{44100, 2, 44100}));
}

// The kinds that came with libsndfile take the WAV job: the batch's choice
// by extension, MP3 settings that keep the source's rate, exact length,
// nothing left beside the output.
TEST(ConversionRoundTrip, EveryLosslessAndLossySourceBecomesAnMp3OfTheSameLength) {
  const struct {
    const char* name;
    int format;
    int rate;
    int channels;
  } cases[] = {
      {"song.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 44100, 2},
      {"song.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2},
      {"song.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 32000, 1},
      {"song.aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 44100, 2},
      {"song.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 44100, 2},
      {"song.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 44100, 2},
      {"song.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 44100, 2},
      {"song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2},
      {"song.oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1},
      {"song.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 24000, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JobBench bench;
    const std::string source = bench.file(c.name);
    // One second plus 1234 frames, for example 45334 at 44100 Hz, so the length is not a whole
    // second.
    const std::int64_t frames = c.rate + 1234;
    testing::writeSoundFile(source, c.rate, c.channels,
                            testing::musicLikeSamples(c.rate, c.channels, frames), c.format);
    // A snapshot of the raw bytes, used to show at the end that the job reads the source without
    // changing it.
    const std::string before = testing::readFileBytes(source);
    const std::vector<float> decodedSource = testing::readAllFrames(source).samples;
    // Checks that the batch would pick this job for the extension; the test then calls the job
    // directly.
    ASSERT_EQ(jobForExtension(file_system::extensionName(source)), ConversionJob::encodeToMp3);
    // Rate 0 keeps each case's own rate, which the expected properties below check.
    bench.audioWrite.attachEncoderSettings(testing::customMp3Settings(0, 128, 2));

    const FileOutcome outcome = encodeToMp3(source, bench.context);
    expectConverted(bench, outcome);

    EXPECT_EQ(outcome.output, bench.file("song.mp3"));
    EXPECT_EQ(testing::propertiesOf(bench.file("song.mp3")),
              (AudioProperties{frames, c.channels, c.rate}));
    // Gapless: the MP3 lines up with the source to the frame.
    EXPECT_GT(
        testing::snrAfterAlignment(
            decodedSource, testing::readAllFrames(bench.file("song.mp3")).samples, c.channels, 0),
        mp3Floor);
    // The expected folder holds only the source and song.mp3, sorted the way folderNames sorts.
    std::vector<std::string> names{c.name, "song.mp3"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(bench.folderNames(), names);
    EXPECT_EQ(testing::readFileBytes(source), before) << "the source is never changed";
  }
}

TEST(ConversionRoundTrip, AnOpusAt48kHzBecomesAnMp3At44100HzOfTheSameDuration) {
  JobBench bench;
  // Three seconds at 48000 Hz are 144000 frames.
  const std::int64_t frames = 3 * 48000;
  testing::writeSoundFile(bench.file("talk.opus"), 48000, 2,
                          testing::musicLikeSamples(48000, 2, frames),
                          SF_FORMAT_OGG | SF_FORMAT_OPUS);
  bench.audioWrite.attachEncoderSettings(testing::customMp3Settings(44100, 128, 2));

  expectConverted(bench, encodeToMp3(bench.file("talk.opus"), bench.context));

  const AudioProperties output = testing::propertiesOf(bench.file("talk.mp3"));
  EXPECT_EQ(output.samplingRate, 44100);
  EXPECT_EQ(output.channels, 2);
  // At 44100 Hz the same duration is 132300 frames; the tolerance of 0.2 percent is about 265
  // frames.
  EXPECT_NEAR(static_cast<double>(output.frames), 3 * 44100.0, 3 * 44100 * 0.002);
}

TEST(ConversionRoundTrip, AFlacsVorbisCommentsBecomeTheMp3sTags) {
  JobBench bench;
  audio::TagSet tags;
  // The non-ASCII letters check that text passes through unchanged.
  tags.set(audio::TagField::title, "Früh am Morgen");
  tags.set(audio::TagField::artist, "Ørjan Ensemble");
  tags.set(audio::TagField::album, "Ströme");
  tags.set(audio::TagField::year, "2019");
  tags.set(audio::TagField::track, "7");
  tags.set(audio::TagField::genre, "Folk");
  tags.set(audio::TagField::comment, "live, first take");
  testing::writeSoundFile(bench.file("tagged.flac"), 44100, 2,
                          testing::musicLikeSamples(44100, 2, 20000),
                          SF_FORMAT_FLAC | SF_FORMAT_PCM_16, tags);

  expectConverted(bench, encodeToMp3(bench.file("tagged.flac"), bench.context));

  audio::AudioFile mp3;
  mp3.openForReading(bench.file("tagged.mp3"));
  // The whole tag set must compare equal, so no field may be lost or altered.
  EXPECT_EQ(mp3.tags(), tags);
}

TEST(ConversionRoundTrip, AFlacNamedWavFailsSayingWhatItHolds) {
  JobBench bench;
  testing::writeSoundFile(bench.file("mislabelled.wav"), 44100, 2,
                          testing::musicLikeSamples(44100, 2, 5000),
                          SF_FORMAT_FLAC | SF_FORMAT_PCM_16);

  // Encoding is called directly despite the .wav name, so the job must look at what the file
  // holds.
  const FileOutcome outcome = encodeToMp3(bench.file("mislabelled.wav"), bench.context);

  EXPECT_EQ(outcome.kind, OutcomeKind::failed);
  ASSERT_EQ(bench.desktop.messages.size(), 1u);
  EXPECT_NE(bench.desktop.messages[0].text.find("holds FLAC audio"), std::string::npos)
      << bench.desktop.messages[0].text;
  // The failure leaves no output or temporary file beside the source.
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"mislabelled.wav"}));
}

}  // namespace
}  // namespace tonvale
