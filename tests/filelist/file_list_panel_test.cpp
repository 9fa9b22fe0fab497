#include "kestra/filelist/file_list_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kestra/filelist/dialog_selection.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_movie.h"
#include "tests/support/temporary_folder.h"

namespace tonvale {
namespace {

using namespace std::string_literals;
using testing::ScriptedDesktop;
using testing::ScriptedMovie;
using Sets = std::vector<std::pair<std::string, std::string>>;

const char* const fileString = "_root.mainData.fileString";
const char* const newListUpdate = "_root.mainData.newListUpdate";
const char* const clearList = "_root.mainData.clearList";

std::vector<std::string> itemsOf(const FileList& list) {
  std::vector<std::string> items;
  for (std::size_t i = 1; i <= list.count(); ++i) items.push_back(list.at(i));
  return items;
}

class FileListPanelTest : public ::testing::Test {
 protected:
  FileList list;
  ScriptedMovie movie;
  ScriptedDesktop desktop;
  FileListPanel panel{list, movie, desktop};

  void listThree() {
    panel.intilaizeForm({"/m/a.mp3", "/m/b.mp3", "/m/c.wav"});
    movie.sets.clear();
  }
};

// Entering the list

TEST_F(FileListPanelTest, CommandLineListsEachPathOnceAndTellsTheMovieNothing) {
  panel.intilaizeForm({"a.mp3", "a.mp3", "b.mp3"});
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"a.mp3", "b.mp3"}));
  EXPECT_TRUE(movie.sets.empty());
}

TEST_F(FileListPanelTest, PathsThatDifferOnlyInLetterCaseAreSeparateItems) {
  panel.intilaizeForm({"/music/x.mp3", "/Music/X.MP3"});
  EXPECT_EQ(list.count(), 2u);
  EXPECT_TRUE(panel.checkForRedundant("/music/x.mp3"));
  EXPECT_FALSE(panel.checkForRedundant("/music/X.mp3"));
}

TEST_F(FileListPanelTest, DialogAsksWithItsTitleAndFilterAndAppendsInOrder) {
  desktop.openDialogAnswers = {"/music/one.wav", "/music\0c.mp3\0a.mp3\0b.mp3"s};
  panel.addFiles();
  panel.addFiles();
  ASSERT_EQ(desktop.openDialogCalls.size(), 2u);
  EXPECT_EQ(desktop.openDialogCalls[0].first, "Open Input Audio or Video File");
  EXPECT_EQ(desktop.openDialogCalls[0].second,
            "All Supported files (*.wav;*.mp1;*.mp2;*.mp3;*.mpg;)|*.wav;*.mp1;*.mp2;*.mp3;*.mpg;|");
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"/music/one.wav", "/music/c.mp3",
                                                     "/music/a.mp3", "/music/b.mp3"}));
  EXPECT_EQ(movie.sets, (Sets{{fileString, "/music/one.wav"},
                              {newListUpdate, "1"},
                              {fileString, "/music/one.wav|/music/c.mp3|/music/a.mp3|/music/b.mp3"},
                              {newListUpdate, "4"}}));
}

TEST_F(FileListPanelTest, CancelledDialogAddsAndSendsNothing) {
  listThree();
  desktop.openDialogAnswers = {""};
  panel.addFiles();
  EXPECT_EQ(list.count(), 3u);
  EXPECT_TRUE(movie.sets.empty());
}

TEST_F(FileListPanelTest, ChoosingOnlyListedFilesStillSendsTheList) {
  listThree();
  desktop.openDialogAnswers = {"/m\0a.mp3\0b.mp3"s};
  panel.addFiles();
  EXPECT_EQ(list.count(), 3u);
  EXPECT_EQ(movie.sets, (Sets{{fileString, "/m/a.mp3|/m/b.mp3|/m/c.wav"}, {newListUpdate, "3"}}));
}

TEST_F(FileListPanelTest, DropsTakeWavAndMp3FilesOnlyWithoutDuplicateTestAndUntold) {
  testing::TemporaryFolder folder;
  std::filesystem::create_directory(folder.file("album.mp3"));
  listThree();
  panel.addDroppedFiles({"/d/A.MP3", "/d/b.mp2", "/d/c.mpg", "/d/d.Wav", "/d/noextension",
                         folder.file("album.mp3"), "/m/a.mp3"});
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3", "/m/c.wav", "/d/A.MP3",
                                                     "/d/d.Wav", "/m/a.mp3"}));
  EXPECT_TRUE(movie.sets.empty());
  panel.updateFlashList();
  EXPECT_EQ(movie.lastSet(newListUpdate), "6");
}

// Leaving the list

struct RemovalCase {
  const char* currItem;
  std::vector<std::string> remaining;
};

TEST_F(FileListPanelTest, RemovesTheItemTheMovieSelectedCountingFromZero) {
  const RemovalCase cases[] = {
      {"0", {"/m/b.mp3", "/m/c.wav"}},
      {"1", {"/m/a.mp3", "/m/c.wav"}},
      {"2", {"/m/a.mp3", "/m/b.mp3"}},
      {"1.5", {"/m/a.mp3", "/m/b.mp3"}},  // rounds half to even: 2
      {"3", {"/m/a.mp3", "/m/b.mp3", "/m/c.wav"}},
      {"-1", {"/m/a.mp3", "/m/b.mp3", "/m/c.wav"}},
      // an unreadable selection removes nothing
      {"", {"/m/a.mp3", "/m/b.mp3", "/m/c.wav"}},
      {"second", {"/m/a.mp3", "/m/b.mp3", "/m/c.wav"}},
      {"40000", {"/m/a.mp3", "/m/b.mp3", "/m/c.wav"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.currItem);
    list.clear();
    listThree();
    movie.movieWrites("_root.currItem", c.currItem);
    panel.removeSelectedFile();
    EXPECT_EQ(itemsOf(list), c.remaining);
    std::string joined;
    for (const auto& item : c.remaining) joined += (joined.empty() ? "" : "|") + item;
    EXPECT_EQ(movie.sets,
              (Sets{{fileString, joined}, {newListUpdate, std::to_string(c.remaining.size())}}));
  }
}

TEST_F(FileListPanelTest, ASeparatorInsideANameKeepsTheMoviesPositionsInStep) {
  panel.intilaizeForm({"/m/a|b.wav", "/m/c.mp3", "/m/d.wav"});
  panel.updateFlashList();
  EXPECT_EQ(movie.lastSet(fileString), "/m/a\u00a6b.wav|/m/c.mp3|/m/d.wav");
  EXPECT_EQ(movie.lastSet(newListUpdate), "3");

  // The movie's second entry is the second file, and the list keeps the
  // first one's real path for the conversion.
  movie.movieWrites("_root.currItem", "1");
  panel.removeSelectedFile();
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"/m/a|b.wav", "/m/d.wav"}));
}

TEST_F(FileListPanelTest, RemovingTheOnlyItemSendsAClearNotAnEmptyList) {
  panel.intilaizeForm({"/m/a.mp3"});
  movie.movieWrites("_root.currItem", "0");
  panel.removeSelectedFile();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(movie.sets, (Sets{{clearList, "true"}}));
}

TEST_F(FileListPanelTest, RemovingFromAnEmptyListSendsNothingClearingSendsTrue) {
  movie.movieWrites("_root.currItem", "0");
  panel.removeSelectedFile();
  EXPECT_TRUE(movie.sets.empty());
  panel.clearFileList();
  EXPECT_EQ(movie.sets, (Sets{{clearList, "true"}}));
}

TEST_F(FileListPanelTest, ClearingEmptiesTheListAndTouchesOnlyTheClearVariable) {
  listThree();
  panel.clearFileList();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(movie.sets, (Sets{{clearList, "true"}}));
}

// The list's size limit

TEST_F(FileListPanelTest, AFullListRefusesMoreWithOneMessageAndKeepsItsItems) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < FileList::capacity + 5; ++i)
    paths.push_back("/m/" + std::to_string(i) + ".mp3");
  panel.intilaizeForm(paths);
  EXPECT_EQ(list.count(), FileList::capacity);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].caption, "Tonvale Converter");
  EXPECT_EQ(desktop.messages[0].buttons, MessageButtons::ok);

  desktop.openDialogAnswers = {"/n\0x.mp3\0y.mp3"s};
  panel.addFiles();
  panel.addDroppedFiles({"/n/z.wav"});
  EXPECT_EQ(list.count(), FileList::capacity);
  EXPECT_EQ(list.at(FileList::capacity), "/m/32766.mp3");
  EXPECT_EQ(desktop.messages.size(), 3u);
  EXPECT_EQ(movie.lastSet(newListUpdate), "32767");
}

}  // namespace
}  // namespace tonvale
