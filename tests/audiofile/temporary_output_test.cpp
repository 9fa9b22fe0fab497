/*
 * Tests that AudioFile writes each output into a hidden temporary file beside the destination and
 * puts it in the destination's place only on commit. The fixture starts a writer on out.wav or
 * out.mp3 without committing, and the tests then close, destroy, commit or restart it and list the
 * folder. Failures at commit or while writing must throw and leave no temporary behind. A forked
 * writer killed mid-write checks that the next output removes such leftovers and nothing else, and
 * the last test drives TemporaryOutput directly through a large write, a rewrite at offset 0 and
 * the write-back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "audiofile/audio_file.h"
#include "audiofile/temporary_output.h"
#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// Sorted because directory_iterator's order is unspecified; dot-files are listed too, which the
// hidden-name checks depend on.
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
  // GetParam is the extension with its dot, so the destination is out.wav or out.mp3 in the test's
  // folder.
  std::string destination() const { return folder_.file(std::string("out") + GetParam()); }
  // Writes half a second (22050 frames at 44.1 kHz) but never commits, so only the temporary
  // exists afterwards.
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
  // The name must start with a dot, the destination's stem and the marker, and still end in the
  // destination's extension.
  EXPECT_EQ(names[0].rfind(".out.tonvale-", 0), 0u) << names[0];
  EXPECT_TRUE(names[0].ends_with(GetParam())) << names[0];
}

TEST_P(TemporaryOutput, CloseWithoutCommitLeavesNeitherTemporaryNorDestination) {
  AudioFile writer;
  startWriting(writer);
  writer.close();
  // Closing without commit removes the temporary too, leaving the folder empty.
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
  // While the writer works, the old destination stays byte for byte.
  EXPECT_EQ(testing::readFileBytes(destination()), before);

  writer.commit();

  EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"out" + std::string(GetParam())});
  // After commit only the destination is left, holding the 22050 new frames.
  EXPECT_EQ(testing::readAllFrames(destination()).frames(), 22050);
}

TEST_P(TemporaryOutput, AnExistingDestinationSurvivesACloseWithoutCommit) {
  const std::string before = "keep me";
  testing::writeTextFile(destination(), before);
  AudioFile writer;
  startWriting(writer);
  writer.close();
  EXPECT_EQ(testing::readFileBytes(destination()), before);
  // A single name shows the temporary was removed and the old file kept.
  EXPECT_EQ(namesIn(folder_.path()).size(), 1u);
}

TEST_P(TemporaryOutput, ANewOutputDiscardsAnUncommittedOne) {
  AudioFile writer;
  startWriting(writer);
  // Starting a second output drops the first one's temporary; the second gets no frames, and
  // commit still produces the file.
  writer.createForWriting(folder_.file("second.wav"));
  writer.setOutputStream(8000, 1);
  writer.commit();
  EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"second.wav"});
}

INSTANTIATE_TEST_SUITE_P(BothFormats, TemporaryOutput, ::testing::Values(".wav", ".mp3"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST(TemporaryOutputFailure, AFolderInTheDestinationsPlaceFailsTheCommitAndLeavesNoTemporary) {
  TemporaryFolder folder;
  // A non-empty folder stands where the destination should go, so putting the file in its place at
  // commit fails.
  fs::create_directory(folder.file("taken.wav"));
  fs::create_directory(folder.file("taken.wav/inside"));
  AudioFile writer;
  writer.createForWriting(folder.file("taken.wav"));
  writer.setOutputStream(8000, 1);
  writer.writeBlock(std::vector<float>(100, 0.1f));
  EXPECT_THROW(writer.commit(), RunTimeError);
  // The folder stays and no temporary is left after the failed commit.
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"taken.wav"});
}

class WriteFailure : public ::testing::TestWithParam<const char*> {};

TEST_P(WriteFailure, FailsWithTheFileNamedAndLeavesNoFileBehind) {
  TemporaryFolder folder;
  const std::string path = folder.file(std::string("big") + GetParam());
  const auto second = testing::musicLikeSamples(44100, 2, 44100);
  AudioFile writer;
  writer.createForWriting(path);
  writer.setOutputStream(44100, 2);
  try {
    // The limit lasts only for this block and is lifted before the catch handler runs; ten
    // one-second blocks are written so it is hit, whether in writeBlock or at commit.
    const testing::FileSizeLimit limit(20000);
    for (int i = 0; i < 10; ++i) writer.writeBlock(second);
    writer.commit();
    FAIL() << "wrote past the file size limit";
  } catch (const RunTimeError& error) {
    // The error is numbered 75 and its description names the destination path.
    EXPECT_EQ(error.number(), 75);
    EXPECT_NE(error.description().find(path), std::string::npos) << error.description();
  }
  EXPECT_TRUE(fs::is_empty(folder.path()));
  // The writer still has to accept close after the failure.
  writer.close();
}

INSTANTIATE_TEST_SUITE_P(BothFormats, WriteFailure, ::testing::Values(".wav", ".mp3"),
                         [](const auto& info) { return std::string(info.param + 1); });

// Sets a file's modification time an hour back: what a temporary file of a
// writer killed long ago looks like.
void makeAnHourOld(const std::string& path) {
  // The first entry leaves the access time as it is through UTIME_OMIT; the second sets the
  // modification time to now minus 3600 seconds.
  const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  // AT_SYMLINK_NOFOLLOW ages a symbolic link itself, not the file it points to.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A writer killed in the middle (SIGKILL: no destructor runs) leaves its
// hidden temporary file. The next output into that folder removes it, and
// only it: a temporary file whose writer still lives (it holds a lock on it),
// and files that are not ours, stay.
TEST(AbandonedTemporaryOutput, TheNextWriteIntoTheFolderRemovesWhatAKilledWriterLeft) {
  TemporaryFolder folder;
  const pid_t child = ::fork();
  // The child writes half a second to killed.mp3 and kills itself with SIGKILL, so no destructor
  // removes its temporary.
  if (child == 0) {
    AudioFile writer;
    writer.createForWriting(folder.file("killed.mp3"));
    writer.setOutputStream(44100, 2);
    writer.writeBlock(testing::musicLikeSamples(44100, 2, 22050));
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must have died by a signal, not returned into the rest of the test.
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::vector<std::string> left = namesIn(folder.path());
  ASSERT_EQ(left.size(), 1u);
  ASSERT_TRUE(left[0].starts_with(".killed.tonvale-")) << left[0];
  // Aged by an hour so the leftover looks abandoned; every file below is aged the same way except
  // `recent`.
  makeAnHourOld(folder.file(left[0]));

  // Not ours, or not abandoned: each stays.
  const std::vector<std::string> kept = {
      "killed.tonvale-Ab12Cd.mp3",     // not hidden
      ".song.tonvale-Ab12C.mp3",       // not six characters
      ".song.tonvale-Ab_2Cd.mp3",      // not a unique name
      ".song.tonvale-Ab12Cd.mp3.txt",  // the user's own file
  };
  for (const std::string& name : kept) {
    testing::writeTextFile(folder.file(name), "someone's file");
    makeAnHourOld(folder.file(name));
  }
  // Left at its new modification time, which keeps it.
  const std::string recent = ".recent.tonvale-Xy34Zw.wav";  // its writer is about to lock it
  testing::writeTextFile(folder.file(recent), "just made");
  const std::string locked = ".live.tonvale-Qr56St.mp3";
  testing::writeTextFile(folder.file(locked), "a writer at work");
  // The test process takes an exclusive flock on this file, as a writer at work does, so it stays
  // though aged.
  const int liveWriter = ::open(folder.file(locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(liveWriter, LOCK_EX), 0);
  makeAnHourOld(folder.file(locked));
  const std::string link = ".link.tonvale-Uv78Wx.mp3";
  // A symbolic link and a directory with such names and an hour's age both stay.
  fs::create_symlink(folder.file(kept[0]), folder.file(link));
  makeAnHourOld(folder.file(link));
  fs::create_directory(folder.file(".dir.tonvale-Yz90Ab.wav"));

  AudioFile next;
  next.createForWriting(folder.file("next.wav"));
  next.setOutputStream(8000, 1);
  next.writeBlock(std::vector<float>(100, 0.1f));
  next.commit();
  ::close(liveWriter);

  std::vector<std::string> expected = kept;
  // Every file the test made stays, plus next.wav; only the killed writer's temporary is gone.
  expected.insert(expected.end(), {recent, locked, link, ".dir.tonvale-Yz90Ab.wav", "next.wav"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(folder.path()), expected);
}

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
    // 50 pieces of 300000 bytes, 15 000 000 in all, each filled with (at * 7 + i) & 0xFF so pieces
    // differ and a misplaced block shows.
    std::string piece(300'000, '\0');
    for (int i = 0; i < 50; ++i) {
      for (std::size_t at = 0; at < piece.size(); ++at)
        piece[at] = static_cast<char>((at * 7 + i) & 0xFF);
      output.write(piece.data(), piece.size());
      expected += piece;
    }
    // The first four bytes are rewritten after all writes and before startWriteBack, as for the
    // MP3 header frame.
    output.writeAt("HEAD", 4, 0);
    expected.replace(0, 4, "HEAD");
    output.startWriteBack();
    // Commit happens inside the block, before output is destroyed.
    output.commit();
  }
  // EXPECT_TRUE around == keeps a failure from printing two 15 MB strings.
  EXPECT_TRUE(testing::readFileBytes(path) == expected);
}

}  // namespace
}  // namespace tonvale::audio
