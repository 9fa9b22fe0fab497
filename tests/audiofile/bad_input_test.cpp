/*
 * Checks that AudioFile fails with a numbered RunTimeError whose description names the path and a
 * cause, both for bad inputs to openForReading and bad destinations to createForWriting, and that
 * the object stays unusable after the failure. The parameterized suites build each case inside a
 * fresh TemporaryFolder. Single tests cover a WAV header that overstates its data, random bytes
 * spliced into an MP3, refused stream parameters, writing before the stream is set, and calls with
 * nothing open.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "audiofile/audio_file.h"
#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// Makes the troublesome input inside `folder` and returns the path to open.
using InputMaker = std::function<std::string(const TemporaryFolder&)>;

// name becomes the test's suffix through the name generator below, so it must be a valid
// identifier and unique within the suite.
struct BadInputCase {
  const char* name;
  InputMaker make;
  // Expected from error.number(), while words must appear in the description.
  int number;
  const char* words;  // part of the description the user sees
};

// Writes a 1000-frame stereo 44.1 kHz tone first, so the cut file is a real WAV prefix rather than
// arbitrary bytes.
std::string truncatedWav(const TemporaryFolder& folder) {
  const std::string path = folder.file("cut.wav");
  testing::writeToneWav(path, 44100, 2, 1000);
  fs::resize_file(path, 30);  // inside the format chunk
  return path;
}

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, FailsWithANumberAndADescriptionNamingTheFile) {
  const BadInputCase& c = GetParam();
  TemporaryFolder folder;
  const std::string path = c.make(folder);
  AudioFile reader;
  try {
    reader.openForReading(path);
    // Reached only if the open succeeded, which the case counts as a failure.
    FAIL() << "opened " << path;
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), c.number);
    EXPECT_NE(error.description().find(path), std::string::npos) << error.description();
    EXPECT_NE(error.description().find(c.words), std::string::npos) << error.description();
  }
  // After a failed open the reader must still refuse to read.
  EXPECT_THROW((void)reader.readBlock(100), RunTimeError);
}

INSTANTIATE_TEST_SUITE_P(
    Reading, BadInput,
    ::testing::Values(BadInputCase{"MissingFile", [](const auto& f) { return f.file("none.wav"); },
                                   53, "does not exist"},
                      BadInputCase{"MissingFolder",
                                   [](const auto& f) { return f.file("no/such.mp3"); }, 76,
                                   "folder does not exist"},
                      BadInputCase{"EmptyFile",
                                   [](const auto& f) {
                                     // A zero-byte file, expected to be refused as empty rather
                                     // than as a non-audio file.
                                     testing::writeTextFile(f.file("empty.mp3"), "");
                                     return f.file("empty.mp3");
                                   },
                                   32001, "empty"},
                      BadInputCase{"TextNamedMp3",
                                   [](const auto& f) {
                                     // Thousands of bytes of text, so the file is not empty yet
                                     // holds no audio.
                                     testing::writeTextFile(
                                         f.file("notes.mp3"),
                                         std::string(5000, 'x') + "\nnot audio at all\n");
                                     return f.file("notes.mp3");
                                   },
                                   32001, "not an audio file"},
                      BadInputCase{"TruncatedWav", truncatedWav, 32001, "not a WAV file"},
                      BadInputCase{"FolderNamedWav",
                                   [](const auto& f) {
                                     // A directory carrying a WAV name, which must be reported as
                                     // a folder.
                                     fs::create_directory(f.file("x.wav"));
                                     return f.file("x.wav");
                                   },
                                   32001, "is a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// The reader keeps the header's promise as the length and delivers what is
// there, so that a conversion finds the file cut short (error 62) instead of
// passing a fragment off as the whole.
TEST(BadInputWav, AHeaderClaimingMoreDataThanTheFileHoldsAnnouncesItAndReadsWhatIsThere) {
  TemporaryFolder folder;
  const std::string path = folder.file("claims.wav");
  testing::writeToneWav(path, 44100, 2, 2000);
  std::string bytes = testing::readFileBytes(path);
  // The first "data" occurrence is taken as the chunk id; its 4-byte size follows it.
  const auto data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  const std::uint32_t claimed = 100'000'000;
  // Copies the size in host byte order, which matches WAV's little-endian size field on
  // little-endian machines.
  std::memcpy(bytes.data() + data + 4, &claimed, sizeof claimed);
  testing::writeTextFile(path, bytes);

  const auto decoded = testing::readAllFrames(path);

  // 100,000,000 claimed bytes at 4 bytes per stereo 16-bit frame give 25,000,000 frames, while
  // only the 2000 frames actually written decode.
  EXPECT_EQ(decoded.length, 25'000'000);
  EXPECT_EQ(decoded.frames(), 2000);
}

TEST(BadInputMpeg, GarbageInsideAnMp3FailsWhileReadingInsteadOfEndingShort) {
  TemporaryFolder folder;
  const std::string path = folder.file("damaged.mp3");
  std::string bytes = testing::readFileBytes(testing::fixturePath("vbr-id3-44k-stereo.mp3"));
  // A fixed seed makes the garbage identical on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  std::string garbage(100'000, '\0');
  for (char& byte : garbage) byte = static_cast<char>(random() & 0xFF);
  // 100,000 random bytes at offset 3000 place the damage partway into the stream.
  bytes.insert(3000, garbage);
  testing::writeTextFile(path, bytes);

  try {
    (void)testing::readAllFrames(path);
    FAIL() << "a damaged file read to its end";
  } catch (const RunTimeError& error) {
    // 32002 marks damage found while decoding, as opposed to the 32001 refusals at open.
    EXPECT_EQ(error.number(), 32002);
    EXPECT_NE(error.description().find("damaged"), std::string::npos) << error.description();
  }
}

struct BadOutputCase {
  const char* name;
  std::function<std::string(const TemporaryFolder&)> destination;
  int number;
  const char* words;
};

class BadOutput : public ::testing::TestWithParam<BadOutputCase> {};

TEST_P(BadOutput, FailsAtCreationAndLeavesNothingBehind) {
  const BadOutputCase& c = GetParam();
  TemporaryFolder folder;
  const std::string path = c.destination(folder);
  AudioFile writer;
  try {
    writer.createForWriting(path);
    FAIL() << "created " << path;
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), c.number);
    EXPECT_NE(error.description().find(path), std::string::npos) << error.description();
    EXPECT_NE(error.description().find(c.words), std::string::npos) << error.description();
  }
  // A failed creation must leave no partial file behind.
  EXPECT_TRUE(fs::is_empty(folder.path()));
  // The writer must refuse to write after its creation failed.
  EXPECT_THROW(writer.writeBlock(std::vector<float>(4, 0.0f)), RunTimeError);
}

INSTANTIATE_TEST_SUITE_P(
    Writing, BadOutput,
    ::testing::Values(
        BadOutputCase{"MissingFolder", [](const auto& f) { return f.file("gone/out.wav"); }, 76,
                      "folder does not exist"},
        // /sys refuses new files even to root, who ignores a folder's mode bits.
        BadOutputCase{"UnwritableFolder", [](const auto&) { return std::string("/sys/out.mp3"); },
                      70, "permission denied"},
        BadOutputCase{"OtherExtension", [](const auto& f) { return f.file("out.ogg"); }, 32003,
                      "only .mp3 and .wav"},
        BadOutputCase{"NoExtension", [](const auto& f) { return f.file("out"); }, 32003,
                      "only .mp3 and .wav"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadOutputStream, AStreamWithoutChannelsOrRateIsRefused) {
  TemporaryFolder folder;
  AudioFile writer;
  writer.createForWriting(folder.file("out.wav"));
  // Each pair is tried on the same writer, so a refusal must not stop the next call from being
  // checked.
  for (const auto& [rate, channels] : {std::pair{0, 2}, std::pair{44100, 0}, std::pair{-1, 1}}) {
    try {
      writer.setOutputStream(rate, channels);
      FAIL() << rate << " Hz, " << channels << " channels accepted";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), 32005);
    }
  }
}

TEST(BadOutputStream, WritingBeforeTheStreamIsSetFailsAndDiscardsTheOutput) {
  TemporaryFolder folder;
  AudioFile writer;
  writer.createForWriting(folder.file("out.wav"));
  try {
    writer.writeBlock(std::vector<float>(4, 0.0f));
    FAIL() << "wrote without a stream";
  } catch (const RunTimeError& error) {
    // Number 5 is the invalid-call error these tests expect whenever a call comes in the wrong
    // state.
    EXPECT_EQ(error.number(), 5);
  }
  // The failed write discards the created file along with the output.
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(NothingOpen, QueriesAndReadsFailAsInvalidCallsAndCloseIsHarmless) {
  AudioFile file;
  // Closing with nothing open must not throw, before any of the calls below are tried.
  file.close();
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { (void)file.length(); }, [&] { (void)file.channels(); },
           [&] { (void)file.samplingRate(); }, [&] { (void)file.readBlock(10); },
           [&] { file.commit(); }}) {
    try {
      call();
      FAIL() << "succeeded with nothing open";
    } catch (const RunTimeError& error) {
      // Each query, read and commit fails with the same invalid-call number 5.
      EXPECT_EQ(error.number(), 5);
    }
  }
}

}  // namespace
}  // namespace tonvale::audio
