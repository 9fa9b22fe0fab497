// "Show in folder": which outputs the movie is told of, row by row, and what
// the file manager is asked to show for a row and for the whole batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/window_fixture.h"

namespace tonvale {
namespace {

using testing::TemporaryFolder;
using testing::WindowTest;
using Paths = std::vector<std::string>;

class ShowInFolderTest : public WindowTest {
 protected:
  TemporaryFolder folder;

  // A converted row, a failed one, one whose output existed and was kept, a
  // missing one and another converted one: each kind of row.
  void convertMixedBatch() {
    testing::writeToneWav(folder.file("a b.wav"), 44100, 2, 4410);
    testing::writeTextFile(folder.file("letter.mp3"), "a letter, not audio");
    testing::writeToneWav(folder.file("kept.wav"), 44100, 2, 4410);
    testing::writeTextFile(folder.file("kept.mp3"), "an older encoding");
    testing::writeToneWav(folder.file("song.wav"), 44100, 1, 4410);
    window.files().addFilesToList({folder.file("a b.wav"), folder.file("letter.mp3"),
                                   folder.file("kept.wav"), folder.file("gone.wav"),
                                   folder.file("song.wav")});
    // The failure's message, then "no" to replacing kept.mp3, then the
    // missing file's message.
    desktop.messageAnswers = {MessageAnswer::ok, MessageAnswer::no, MessageAnswer::ok};
    raise("startconversion");
  }
};

TEST_F(ShowInFolderTest, TheMovieLearnsEachRowsOutputOnDiskInListOrder) {
  window.files().addFilesToList({folder.file("x.wav")});
  EXPECT_EQ(movie.lastSet("_root.mainData.fileOutput"), "") << "no batch yet";

  window.files().clearFileList();
  convertMixedBatch();
  ASSERT_EQ(window.fileList().outcome(3).kind, OutcomeKind::kept);
  EXPECT_EQ(
      movie.lastSet("_root.mainData.fileOutput"),
      folder.file("a b.mp3") + "||" + folder.file("kept.mp3") + "||" + folder.file("song.mp3"));
}

struct RowCase {
  const char* selected;  // _root.currItem as the movie writes it
  Paths shownNames;      // empty: the file manager is not asked at all
};

TEST_F(ShowInFolderTest, ARowShowsItsOwnOutputAndARowWithoutOneShowsNothing) {
  convertMixedBatch();
  const RowCase cases[] = {
      {"0", {"a b.mp3"}}, {"1", {}},  {"2", {"kept.mp3"}}, {"3", {}}, {"4", {"song.mp3"}},
      {"5", {}},          {"-1", {}}, {"x", {}},           {"", {}},  {"3.6", {"song.mp3"}},
  };
  for (const RowCase& row : cases) {
    SCOPED_TRACE(std::string("currItem ") + row.selected);
    desktop.shownInFolder.clear();
    movie.movieWrites("_root.currItem", row.selected);
    raise("ShowInFolder");
    if (row.shownNames.empty()) {
      EXPECT_TRUE(desktop.shownInFolder.empty());
      continue;
    }
    ASSERT_EQ(desktop.shownInFolder.size(), 1u);
    EXPECT_EQ(desktop.shownInFolder.front(), Paths{folder.file(row.shownNames.front())});
  }
  EXPECT_EQ(window.fileList().count(), 5u) << "showing removes nothing";
}

TEST_F(ShowInFolderTest, TheBatchShowsEveryOutputOnDiskTogether) {
  raise("showallinfolder");
  EXPECT_TRUE(desktop.shownInFolder.empty()) << "nothing before any batch";

  convertMixedBatch();
  raise("showallinfolder");
  ASSERT_EQ(desktop.shownInFolder.size(), 1u);
  EXPECT_EQ(desktop.shownInFolder.front(),
            (Paths{folder.file("a b.mp3"), folder.file("kept.mp3"), folder.file("song.mp3")}));

  // A new batch forgets the last one's outputs until its files finish.
  window.files().clearFileList();
  desktop.shownInFolder.clear();
  window.files().addFilesToList({folder.file("letter.mp3")});
  desktop.messageAnswers = {MessageAnswer::ok};
  raise("startconversion");
  raise("showallinfolder");
  EXPECT_TRUE(desktop.shownInFolder.empty());
}

}  // namespace
}  // namespace tonvale
