// The MP3 and output options: what reaches the encoder, what is refused, and
// what --save keeps for later runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "audiofile/audio_file.h"

#include "cli_fixture.h"
#include "tests/support/file_size_limit.h"

namespace tonvale::testing {
namespace {

using OptionsTest = CliTest;

// One second of mono 22,050 Hz material as an MP3 (mono at the source's rate).
void writeMp3ForCli(const std::string& path) {
  // The encoder settings are attached before the file is created, and the stream is set to 22,050
  // Hz mono before the one block of 22,050 frames is written. The commit then ends the file, so
  // the test that uses it reads one second of mono audio at that rate.
  audio::AudioFile writer;
  audio::Mp3EncoderSettings settings;
  settings.setChannels(1);
  settings.setBitrate(64);
  writer.attachEncoderSettings(settings);
  writer.createForWriting(path);
  writer.setOutputStream(22050, 1);
  writer.writeBlock(musicLikeSamples(22050, 1, 22050));
  writer.commit();
}

// The frame shape one set of options must produce. Version 1 goes with the 44,100 and 48,000 Hz
// cases and version 2 with 22,050 Hz, as the MPEG standards split those rates.
struct EncodedShape {
  std::vector<std::string> options;
  std::set<int> bitrates;  // every frame's bit rate is one of these; empty: several, any
  int rate;
  int version;
  bool mono;
};

class EncodedShapeTest : public CliTest, public ::testing::WithParamInterface<EncodedShape> {};

// Every MPEG frame of a.mp3 must match the rate, version and channel mode. Their bit rates are
// gathered into a set, so a CBR case must show exactly the one expected rate. A case with an empty
// set must show at least two rates.
TEST_P(EncodedShapeTest, OptionsReachTheEncoder) {
  writeShortWav("a.wav");
  std::vector<std::string> arguments = GetParam().options;
  arguments.push_back(file("a.wav"));

  const ProcessResult result = run(arguments);

  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<MpegFrame> frames = readMpegFrames(file("a.mp3"));
  ASSERT_FALSE(frames.empty());
  std::set<int> seen;
  for (const MpegFrame& frame : frames) {
    seen.insert(frame.bitrate);
    EXPECT_EQ(frame.rate, GetParam().rate);
    EXPECT_EQ(frame.version, GetParam().version);
    EXPECT_EQ(frame.mode == 3, GetParam().mono);  // MPG123_M_MONO
  }
  if (GetParam().bitrates.empty()) {
    EXPECT_GT(seen.size(), 1U) << "a VBR preset should vary the bit rate";
  } else {
    EXPECT_EQ(seen, GetParam().bitrates);
  }
}

// A preset without a rate of its own is expected at 44,100 Hz, MPEG-1, stereo. "19" must give the
// same single 192 kbit/s as an explicit -b 192.
INSTANTIATE_TEST_SUITE_P(
    Options, EncodedShapeTest,
    ::testing::Values(
        EncodedShape{{"-b", "192", "-r", "48000", "--stereo"}, {192}, 48000, 1, false},
        EncodedShape{{"--bitrate", "64", "--rate", "22050", "--mono"}, {64}, 22050, 2, true},
        EncodedShape{{"--preset", "CBR 320"}, {320}, 44100, 1, false},
        EncodedShape{{"--preset", "19"}, {192}, 44100, 1, false},
        EncodedShape{{"--preset", "v2"}, {}, 44100, 1, false}));

// 20 × 44,100 = 882,000 frames. Each run writes into its own folder, t1 or t2, so the two outputs
// sit side by side. Both must decode to exactly that frame count, even though their bytes differ.
TEST_F(OptionsTest, ThreadsChoosesHowManyEncodersShareAFile) {
  // Twenty seconds: three segments of the joined path.
  const std::int64_t frames = 20 * 44100;
  writeToneWav(file("long.wav"), 44100, 2, frames);
  std::vector<std::string> outputs;
  for (const char* threads : {"1", "2"}) {
    std::filesystem::create_directory(file(std::string("t") + threads));
    const ProcessResult result = run({"--threads", threads, "--preset", "CBR 128", "-y", "-o",
                                      file(std::string("t") + threads), file("long.wav")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string output = file(std::string("t") + threads + "/long.mp3");
    EXPECT_EQ(readAllFrames(output).frames(), frames) << threads;
    outputs.push_back(readFileBytes(output));
  }
  // One encoder is the plain path; two join segments, whose frames differ.
  EXPECT_TRUE(outputs[0] != outputs[1]);
}

// One set of options the CLI must refuse, and a piece of text its message must contain.
struct Refusal {
  std::vector<std::string> options;
  std::string listed;  // what the message must list
};

class RefusalTest : public CliTest, public ::testing::WithParamInterface<Refusal> {};

// Exit status 2 marks a usage error. The work folder must still hold only a.wav, so a refusal
// writes no MP3.
TEST_P(RefusalTest, ValuesOutsideTheTablesAreRefusedWithTheAllowedOnes) {
  writeShortWav("a.wav");
  std::vector<std::string> arguments = GetParam().options;
  arguments.push_back(file("a.wav"));

  const ProcessResult result = run(arguments);

  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find(GetParam().listed), std::string::npos) << result.err;
  EXPECT_EQ(workFiles(), std::vector<std::string>{"a.wav"});
}

// Some cases expect the list of allowed values, while others expect only the offending value or
// the word "excludes" for two options that cannot go together.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusalTest,
    ::testing::Values(
        Refusal{{"-b", "100"}, "8, 16, 24, 32, 48, 56, 64, 96, 112, 128, 160, 192, 224, 256, 320"},
        Refusal{{"-b", "40"}, "96, 112, 128"},
        Refusal{{"-r", "44000"}, "8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000"},
        Refusal{{"--preset", "loud"}, "Standard"},
        Refusal{{"--preset", "Insane", "-b", "128"}, "--preset custom"},
        Refusal{{"--mono", "--stereo"}, "excludes"}, Refusal{{"-b", "fast"}, "fast"},
        Refusal{{"-o", "/no/such/folder"}, "does not exist"},
        Refusal{{"--quality", "10"}, "0 to 9"}, Refusal{{"--normalize", "0"}, "1 to 100"},
        Refusal{{"--preset", "V2", "--quality", "0"}, "--preset custom"},
        Refusal{{"--cd-quality", "--original"}, "excludes"},
        Refusal{{"--normalize", "50", "--no-normalize"}, "excludes"},
        Refusal{{"--threads", "0"}, "--threads"}));

// With no file to convert and no --save, there is nothing to do, and that counts as a usage error.
TEST_F(OptionsTest, NoFilesIsAUsageError) {
  const ProcessResult result = run({});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("no files"), std::string::npos) << result.err;
}

// These three options print and exit with status 0, and the check at the end shows that none of
// them writes the hive.
TEST_F(OptionsTest, HelpVersionAndPresetListEndAtOnce) {
  const ProcessResult help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--bitrate", "--quality", "--cd-quality", "--original", "--normalize", "--no-normalize"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  const ProcessResult version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("7.5.0.0"), std::string::npos) << version.out;
  const ProcessResult presets = run({"--list-presets"});
  EXPECT_EQ(presets.status, 0);
  EXPECT_NE(presets.out.find("CBR 320"), std::string::npos) << presets.out;
  EXPECT_FALSE(std::filesystem::exists(hivePath())) << "nothing to store";
}

// Two unsaved runs go first. The first writes to out as mono at 320 kbit/s, and the second writes
// beside the source at 32,000 Hz, with --yes to allow it.
TEST_F(OptionsTest, OptionsLastOneRunUnlessSaved) {
  writeShortWav("a.wav");
  std::filesystem::create_directory(file("out"));

  // For this run only: the next plain run does not see them.
  ASSERT_EQ(run({"-b", "320", "-r", "44100", "--mono", "-o", file("out"), file("a.wav")}).status,
            0);
  ASSERT_EQ(readMpegFrames(file("out/a.mp3")).front().bitrate, 320);
  ASSERT_EQ(run({"-b", "128", "-r", "32000", "--joint-stereo", "--yes", file("a.wav")}).status, 0);
  EXPECT_EQ(readMpegFrames(file("a.mp3")).front().rate, 32000);
  // Both outputs are removed, so whatever exists after the plain run must come from that run
  // alone.
  std::filesystem::remove(file("a.mp3"));
  std::filesystem::remove(file("out/a.mp3"));

  // A --save run with no files still succeeds. Only the options given on that run are stored.
  const ProcessResult saved =
      run({"--save", "-b", "192", "-r", "48000", "--stereo", "-o", file("out")});
  ASSERT_EQ(saved.status, 0) << saved.err;

  // With no options at all, the run takes the saved folder, bit rate, rate and stereo mode. No
  // a.mp3 may appear beside the source.
  const ProcessResult plain = run({file("a.wav")});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(std::filesystem::exists(file("a.mp3")));
  const std::vector<MpegFrame> frames = readMpegFrames(file("out/a.mp3"));
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front().bitrate, 192);
  EXPECT_EQ(frames.front().rate, 48000);
  EXPECT_EQ(frames.front().mode, 0);  // MPG123_M_STEREO

  // The desktop program reads the same values from the same hive.
  const std::string hive = readFileBytes(hivePath());
  // The hive is checked for the literal key and value text that the desktop program stores.
  EXPECT_NE(hive.find("\"mp3BitRateQuality\"=\"11\""), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"mainDecodeInSameFolder\"=\"False\""), std::string::npos) << hive;
}

// The hive's writes fail silently; --save must not claim what did not
// happen. A full disk (a file size limit the run inherits) keeps the old
// values, and the run says so and fails.
TEST_F(OptionsTest, SaveThatTheHiveDidNotTakeIsReportedAndFails) {
  // A first save, made without any limit, gives the hive known contents to compare against later.
  ASSERT_EQ(run({"--save", "-b", "192"}).status, 0);
  const std::string before = readFileBytes(hivePath());

  ProcessResult saved;
  {
    // The limit is held only by this scope. The run started inside it inherits the limit, and it
    // is gone again before the hive is read back.
    const FileSizeLimit fullDisk(16);
    saved = run({"--save", "-b", "320"});
  }
  EXPECT_NE(saved.status, 0);
  EXPECT_EQ(saved.err.find("kestra-cli: settings saved"), std::string::npos) << saved.err;
  EXPECT_NE(saved.err.find("kestra-cli: settings not saved"), std::string::npos) << saved.err;
  EXPECT_NE(saved.err.find("The settings could not be saved ("), std::string::npos) << saved.err;
  EXPECT_NE(saved.err.find("mp3BitRateQuality"), std::string::npos) << saved.err;
  // The hive's bytes must be unchanged, so the failed save left the old 192 kbit/s entry in place.
  EXPECT_TRUE(readFileBytes(hivePath()) == before);
}

TEST_F(OptionsTest, WavOptionsAndQualityAreSavedAndHonouredByLaterRuns) {
  writeMp3ForCli(file("voice.mp3"));
  const ProcessResult saved =
      run({"--save", "--cd-quality", "--normalize", "50", "--quality", "7"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const std::string hive = readFileBytes(hivePath());
  for (const char* stored : {"\"wavDecodeToCD\"=\"True\"", "\"wavNormalize\"=\"True\"",
                             "\"wavNormalizeValue\"=\"50\"", "\"mp3Encoderquality\"=\"7\""})
    EXPECT_NE(hive.find(stored), std::string::npos) << stored << "\n" << hive;

  // The saved --cd-quality setting must turn the 22,050 Hz mono source into 44,100 Hz stereo. The
  // --normalize 50 setting must bring the peak to about half of full scale, within 0.01.
  ASSERT_EQ(run({file("voice.mp3")}).status, 0);
  const DecodedAudio cd = readAllFrames(file("voice.wav"));
  EXPECT_EQ(cd.rate, 44100);
  EXPECT_EQ(cd.channels, 2);
  float peak = 0;
  for (const float sample : cd.samples) peak = std::max(peak, std::fabs(sample));
  EXPECT_NEAR(peak, 0.5f, 0.01f);

  // For one run the source's own format and level come back.
  ASSERT_EQ(run({"--original", "--no-normalize", "--yes", file("voice.mp3")}).status, 0);
  // Under --original, the WAV keeps the source's own 22,050 Hz and single channel. The saved CD
  // setting does not apply to this run.
  const DecodedAudio original = readAllFrames(file("voice.wav"));
  EXPECT_EQ(original.rate, 22050);
  EXPECT_EQ(original.channels, 1);
}

}  // namespace
}  // namespace tonvale::testing
