// Converting real files in both directions, into an output folder, and what
// happens to outputs that exist already.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_fixture.h"

namespace tonvale::testing {
namespace {

using ConversionTest = CliTest;

// These are the settings most tests pass: 128 kbit/s at 44,100 Hz in joint stereo.
const std::vector<std::string> cd128{"-b", "128", "-r", "44100", "--joint-stereo"};

// The options are taken by value, so the shared cd128 is left unchanged, and the files are
// appended after them; for example, cd128 with {a.wav} gives six arguments that end in a.wav.
std::vector<std::string> withFiles(std::vector<std::string> options,
                                   const std::vector<std::string>& files) {
  options.insert(options.end(), files.begin(), files.end());
  return options;
}

TEST_F(ConversionTest, AFirstRunOnAnEmptyHiveWrites44100Hz128KbitJointStereo) {
  writeShortWav("x.wav");
  // No options are given, so the settings come from the hive, which lives in this fixture's own
  // temporary folder and starts empty.
  const ProcessResult result = run({file("x.wav")});
  ASSERT_EQ(result.status, 0) << result.err;
  // Every frame is checked, not only the first, so a stream whose bit rate or rate changes part
  // way through fails the test.
  const std::vector<MpegFrame> frames = readMpegFrames(file("x.mp3"));
  ASSERT_FALSE(frames.empty());
  for (const MpegFrame& frame : frames) {
    EXPECT_EQ(frame.bitrate, 128);
    EXPECT_EQ(frame.rate, 44100);
    EXPECT_EQ(frame.mode, 1) << "joint stereo";
  }
}

TEST_F(ConversionTest, AFolderBringsTheConvertibleFilesInsideItInNameOrder) {
  std::filesystem::create_directories(file("album/disc 2"));
  // The upper-case .WAV extension and the subfolder whose name holds a space are both still found;
  // cover.txt is not counted, which is why the summary says 2 of 2.
  writeShortWav("album/b.WAV");
  writeShortWav("album/disc 2/a.wav");
  writeTextFile(file("album/cover.txt"), "not audio");
  const ProcessResult result = run(withFiles(cd128, {file("album")}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("2 of 2 file(s) converted"), std::string::npos) << result.err;
  // Each output lands beside its source, with .mp3 in place of .WAV.
  EXPECT_TRUE(std::filesystem::exists(file("album/b.mp3")));
  EXPECT_TRUE(std::filesystem::exists(file("album/disc 2/a.mp3")));
}

// The paths are taken in the folder kestra-cli runs in; a folder brings its
// audio in name order and says what it left out.
TEST_F(ConversionTest, RelativePathsAndFoldersAreTakenWhereItRuns) {
  std::filesystem::create_directories(file("here/album/disc 2"));
  writeShortWav("here/song.wav");
  writeShortWav("here/album/b.WAV");
  writeShortWav("here/album/disc 2/a.wav");
  writeTextFile(file("here/album/cover.txt"), "not audio");
  writeTextFile(file("here/album/disc 2/notes"), "not audio");
  writeShortWav("song.wav");  // the same name one folder up stays untouched

  // One file at a time: the lines below follow each file from its start.
  const ProcessResult result = runIn(
      "here", withFiles(cd128, {"--threads", "1", "song.wav", "album", "./album/../song.wav"}));

  // No output folder is given, so outputs are written beside their sources under here, and the
  // song.wav in the work folder is left alone.
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("kestra-cli: 2 files skipped: not audio that Tonvale Converter reads"),
            std::string::npos)
      << result.err;
  // The third argument resolves to song.wav again and is counted once, so the three files are
  // song.wav and the album's two audio files; cover.txt and notes are the two that were skipped.
  EXPECT_NE(result.err.find("3 of 3 file(s) converted"), std::string::npos) << result.err;
  // Each file's first line shows the share of the batch done before it: 0 of 3 gives 0% with no
  // ETA yet, 1 of 3 gives 33%, and 2 of 3 gives 67%. The path is printed in full, resolved against
  // the folder the run started in.
  const std::size_t first =
      result.err.find("[1/3]   0% (all 0%, ETA --:--) " + file("here/song.wav"));
  const std::size_t second = result.err.find("[2/3]   0% (all 33%, ETA ");
  const std::size_t third = result.err.find("[3/3]   0% (all 67%, ETA ");
  ASSERT_NE(first, std::string::npos) << result.err;
  ASSERT_NE(second, std::string::npos) << result.err;
  ASSERT_NE(third, std::string::npos) << result.err;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  // This search starts at the [2/3] line, so b.WAV must be named after it and a.wav after the
  // [3/3] line, which is name order.
  EXPECT_NE(result.err.find(file("here/album/b.WAV"), second), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(file("here/album/disc 2/a.wav"), third), std::string::npos)
      << result.err;
  for (const char* output : {"here/song.mp3", "here/album/b.mp3", "here/album/disc 2/a.mp3"})
    EXPECT_TRUE(std::filesystem::exists(file(output))) << output;
  // Nothing was written for the song.wav one folder up, so the relative names were resolved in
  // here.
  EXPECT_FALSE(std::filesystem::exists(file("song.mp3")));
}

TEST_F(ConversionTest, EncodesWavAndDecodesMp3InOneRun) {
  writeShortWav("tone.wav");
  // One second of stereo is written to song.mp3 for the decoding direction.
  writeThroughAudioFile(file("song.mp3"), 44100, 2, musicLikeSamples(44100, 2, 44100));

  const ProcessResult result = run(withFiles(cd128, {file("tone.wav"), file("song.mp3")}));

  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("2 of 2 file(s) converted"), std::string::npos) << result.err;
  const std::vector<MpegFrame> frames = readMpegFrames(file("tone.mp3"));
  ASSERT_FALSE(frames.empty());
  for (const MpegFrame& frame : frames) {
    EXPECT_EQ(frame.bitrate, 128);
    EXPECT_EQ(frame.rate, 44100);
  }
  // The decoded length matches the 88,200 frames, two seconds, that writeShortWav wrote.
  EXPECT_EQ(readAllFrames(file("tone.mp3")).frames(), 88200);
  const DecodedAudio decoded = readAllFrames(file("song.wav"));
  EXPECT_EQ(decoded.rate, 44100);
  EXPECT_EQ(decoded.channels, 2);
  // The decoded output holds the one second, 44,100 frames, that went into song.mp3.
  EXPECT_EQ(decoded.frames(), 44100);
}

TEST_F(ConversionTest, OutputFolderTakesEveryOutputAndLeavesTheSourcesAlone) {
  writeShortWav("a.wav");
  std::filesystem::create_directory(file("out"));

  const ProcessResult result = run(withFiles(cd128, {"-q", "-o", file("out"), file("a.wav")}));

  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "") << "quiet: no progress and no summary";
  EXPECT_TRUE(std::filesystem::exists(file("out/a.mp3")));
  // Only the source and the out folder are present, so nothing was written beside a.wav.
  EXPECT_EQ(workFiles(), (std::vector<std::string>{"a.wav", "out"}));
}

TEST_F(ConversionTest, RelativePathsLandBesideTheirSources) {
  writeShortWav("a.wav");
  const auto previous = std::filesystem::current_path();
  // The test process itself moves into the work folder because the child starts where the test
  // runs. It is moved back before any ASSERT can return early and leave the folder changed.
  std::filesystem::current_path(work_.path());
  const ProcessResult result = run(withFiles(cd128, {"a.wav"}));
  std::filesystem::current_path(previous);

  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(std::filesystem::exists(file("a.mp3")));
}

TEST_F(ConversionTest, NoKeepsAnExistingOutputByteForByte) {
  writeShortWav("a.wav");
  writeTextFile(file("a.mp3"), "not to be touched");

  const ProcessResult result = run(withFiles(cd128, {"--no", file("a.wav")}));

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readFileBytes(file("a.mp3")), "not to be touched");
  // The run answers the overwrite question itself and prints its answer, no.
  EXPECT_NE(result.err.find("exits. Do you want to overwrite it ? no"), std::string::npos)
      << result.err;
  // No temporary or second output is left beside the two files.
  EXPECT_EQ(workFiles(), (std::vector<std::string>{"a.mp3", "a.wav"}));
}

TEST_F(ConversionTest, WithoutATerminalOrAnAnswerTheOutputIsKeptAndTheUserTold) {
  writeShortWav("a.wav");
  writeTextFile(file("a.mp3"), "not to be touched");

  // Neither --yes nor --no is given, so the run would have to ask; the test expects it to find no
  // terminal and keep the file.
  const ProcessResult result = run(withFiles(cd128, {file("a.wav")}));

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readFileBytes(file("a.mp3")), "not to be touched");
  EXPECT_NE(result.err.find("no terminal to ask"), std::string::npos) << result.err;
}

TEST_F(ConversionTest, YesReplacesAnExistingOutput) {
  writeShortWav("a.wav");
  writeTextFile(file("a.mp3"), "old");

  const ProcessResult result = run(withFiles(cd128, {"--yes", file("a.wav")}));

  ASSERT_EQ(result.status, 0) << result.err;
  // Decoding 88,200 frames shows that the three-byte text was replaced by the full two-second
  // conversion.
  EXPECT_EQ(readAllFrames(file("a.mp3")).frames(), 88200);
  EXPECT_EQ(workFiles(), (std::vector<std::string>{"a.mp3", "a.wav"}));
}

TEST_F(ConversionTest, SeveralFilesAtOnceAreToldInListOrder) {
  // This source is five seconds long, longer than every other source in the run.
  writeToneWav(file("a.wav"), 44100, 2, 5 * 44100);
  // This is text under a .wav name, so its conversion fails.
  writeTextFile(file("b.wav"), "a letter, not audio");
  writeShortWav("c.wav");
  // An output already exists for c.wav, and --no keeps it.
  writeTextFile(file("c.mp3"), "not to be touched");
  writeShortWav("d.wav");
  writeThroughAudioFile(file("e.mp3"), 44100, 2, musicLikeSamples(44100, 2, 44100));

  const ProcessResult result =
      run(withFiles(cd128, {"-q", "--no", "--threads", "3", file("a.wav"), file("b.wav"),
                            file("c.wav"), file("d.wav"), file("e.mp3")}));

  // The status is 1 because b.wav failed; a file kept at the user's answer alone gives 0.
  EXPECT_EQ(result.status, 1) << result.err;
  const std::size_t failure = result.err.find(file("b.wav"));
  const std::size_t question = result.err.find("exits. Do you want to overwrite it ? no");
  ASSERT_NE(failure, std::string::npos) << result.err;
  ASSERT_NE(question, std::string::npos) << result.err;
  // Even with three threads at work, the results are told in the order the files were listed, so
  // b.wav's failure comes before c.wav's question.
  EXPECT_LT(failure, question) << result.err;
  // a, d and e are converted, b failed and c was kept.
  EXPECT_NE(result.err.find("3 of 5 file(s) converted"), std::string::npos) << result.err;
  EXPECT_EQ(readFileBytes(file("c.mp3")), "not to be touched");
  // The length may differ by up to 1,152 frames, one MPEG frame's worth, from the five seconds of
  // source.
  EXPECT_NEAR(static_cast<double>(readAllFrames(file("a.mp3")).frames()), 5.0 * 44100, 1152.0);
  EXPECT_EQ(readAllFrames(file("e.wav")).frames(), 44100);
}

}  // namespace
}  // namespace tonvale::testing
