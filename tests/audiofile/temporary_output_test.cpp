#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "audiofile/audio_file.h"
#include "audiofile/temporary_output.h"
#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class TemporaryOutput : public ::testing::TestWithParam<const char*> {
 protected:
  std::string destination() const { return folder_.file(std::string("out") + GetParam()); }
  void startWriting(AudioFile& writer) const {
    writer.createForWriting(destination());
    writer.setOutputStream(44100, 2);
    writer.writeBlock(testing::musicLikeSamples(44100, 2, 22050));
  }
  TemporaryFolder folder_;
};

TEST_P(TemporaryOutput, WritesBesideTheDestinationUnderAHiddenName) {
  AudioFile writer;
  startWriting(writer);
  const auto names = namesIn(folder_.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind(".out.tonvale-", 0), 0u) << names[0];
  EXPECT_TRUE(names[0].ends_with(GetParam())) << names[0];
}

TEST_P(TemporaryOutput, CloseWithoutCommitLeavesNeitherTemporaryNorDestination) {
  AudioFile writer;
  startWriting(writer);
  writer.close();
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_P(TemporaryOutput, DestructionWithoutCommitLeavesNothing) {
  {
    AudioFile writer;
    startWriting(writer);
  }
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_P(TemporaryOutput, AnExistingDestinationStaysUntilCommitReplacesIt) {
  const std::string before = "the earlier file, byte for byte";
  testing::writeTextFile(destination(), before);
  AudioFile writer;
  startWriting(writer);
  EXPECT_EQ(testing::readFileBytes(destination()), before);

  writer.commit();

  EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"out" + std::string(GetParam())});
  EXPECT_EQ(testing::readAllFrames(destination()).frames(), 22050);
}

TEST_P(TemporaryOutput, AnExistingDestinationSurvivesACloseWithoutCommit) {
  const std::string before = "keep me";
  testing::writeTextFile(destination(), before);
  AudioFile writer;
  startWriting(writer);
  writer.close();
  EXPECT_EQ(testing::readFileBytes(destination()), before);
  EXPECT_EQ(namesIn(folder_.path()).size(), 1u);
}

TEST_P(TemporaryOutput, ANewOutputDiscardsAnUncommittedOne) {
  AudioFile writer;
  startWriting(writer);
  writer.createForWriting(folder_.file("second.wav"));
  writer.setOutputStream(8000, 1);
  writer.commit();
  EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"second.wav"});
}

INSTANTIATE_TEST_SUITE_P(BothFormats, TemporaryOutput, ::testing::Values(".wav", ".mp3"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST(TemporaryOutputFailure, AFolderInTheDestinationsPlaceFailsTheCommitAndLeavesNoTemporary) {
  TemporaryFolder folder;
  fs::create_directory(folder.file("taken.wav"));
  fs::create_directory(folder.file("taken.wav/inside"));
  AudioFile writer;
  writer.createForWriting(folder.file("taken.wav"));
  writer.setOutputStream(8000, 1);
  writer.writeBlock(std::vector<float>(100, 0.1f));
  EXPECT_THROW(writer.commit(), RunTimeError);
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"taken.wav"});
}

// Holds this process's file size limit low for one test: writes past it fail
// with EFBIG, as they would on a full or failing disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

class WriteFailure : public ::testing::TestWithParam<const char*> {};

TEST_P(WriteFailure, FailsWithTheFileNamedAndLeavesNoFileBehind) {
  TemporaryFolder folder;
  const std::string path = folder.file(std::string("big") + GetParam());
  const auto second = testing::musicLikeSamples(44100, 2, 44100);
  AudioFile writer;
  writer.createForWriting(path);
  writer.setOutputStream(44100, 2);
  try {
    const FileSizeLimit limit(20000);
    for (int i = 0; i < 10; ++i) writer.writeBlock(second);
    writer.commit();
    FAIL() << "wrote past the file size limit";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 75);
    EXPECT_NE(error.description().find(path), std::string::npos) << error.description();
  }
  EXPECT_TRUE(fs::is_empty(folder.path()));
  writer.close();
}

INSTANTIATE_TEST_SUITE_P(BothFormats, WriteFailure, ::testing::Values(".wav", ".mp3"),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
}  // namespace tonvale::audio

namespace tonvale::audio {
namespace {

TEST(TemporaryOutputWriteBack, LeavesWhatWasWrittenAndRewrittenExactlyInPlace) {
  // Past several write-back steps, with a rewrite at the start as the MP3
  // header frame gets.
  testing::TemporaryFolder folder;
  const std::string path = folder.file("long.bin");
  std::string expected;
  {
    audio::TemporaryOutput output(path);
    std::string piece(300'000, '\0');
    for (int i = 0; i < 50; ++i) {
      for (std::size_t at = 0; at < piece.size(); ++at)
        piece[at] = static_cast<char>((at * 7 + i) & 0xFF);
      output.write(piece.data(), piece.size());
      expected += piece;
    }
    output.writeAt("HEAD", 4, 0);
    expected.replace(0, 4, "HEAD");
    output.startWriteBack();
    output.commit();
  }
  EXPECT_TRUE(testing::readFileBytes(path) == expected);
}

}  // namespace
}  // namespace tonvale::audio
