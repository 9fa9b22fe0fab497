/*
 * Tests FileListPanel, which fills a FileList from the command line, the open dialog, drops and
 * later starts, and sends it to the movie as variables. ScriptedDesktop answers the dialogs and
 * collects the message boxes. The tests read movie.sets, the ordered record of variable writes, to
 * check what the movie was told and in what order: normally the bar-joined file string, then the
 * count in newListUpdate last, or clearList alone when the list becomes empty. FileList counts
 * items from one, while the movie's _root.currItem counts from zero.
 */
#include "kestra/filelist/file_list_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// The three variables that carry the list itself; listSets keeps only writes to these, dropping
// outcome and note writes.
const char* const fileString = "_root.mainData.fileString";
const char* const newListUpdate = "_root.mainData.newListUpdate";
const char* const clearList = "_root.mainData.clearList";

// The temporary stream opens in truncating mode and closes at the end of the statement, leaving an
// empty file at path.
void touch(const std::string& path) {
  std::ofstream{path};
}

// FileList positions run from 1 to count() inclusive.
std::vector<std::string> itemsOf(const FileList& list) {
  std::vector<std::string> items;
  for (std::size_t i = 1; i <= list.count(); ++i) items.push_back(list.at(i));
  return items;
}

// Each test gets a fresh list, scripted movie and scripted desktop, wired to one panel.
class FileListPanelTest : public ::testing::Test {
 protected:
  FileList list;
  ScriptedMovie movie;
  ScriptedDesktop desktop;
  // Declared after list, movie and desktop, because members are built in declaration order and the
  // panel takes references to all three.
  FileListPanel panel{list, movie, desktop};

  // Lists three files and then forgets any writes, so later checks see only what the test itself
  // caused.
  void listThree() {
    panel.intilaizeForm({"/m/a.mp3", "/m/b.mp3", "/m/c.wav"});
    movie.sets.clear();
  }

  // The sets of the list itself, without the outcomes that go with it.
  [[nodiscard]] Sets listSets() const {
    Sets sets;
    for (const auto& set : movie.sets)
      if (set.first == fileString || set.first == newListUpdate || set.first == clearList)
        sets.push_back(set);
    return sets;
  }
};

// Entering the list

TEST_F(FileListPanelTest, CommandLineListsEachPathOnceAndTellsTheMovieNothing) {
  // The repeated a.mp3 is listed once. intilaizeForm writes no variable, so the list reaches the
  // movie only through a later updateFlashList.
  panel.intilaizeForm({"/m/a.mp3", "/m/a.mp3", "/m/b.mp3"});
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"}));
  EXPECT_TRUE(movie.sets.empty());
}

TEST_F(FileListPanelTest, CommandLinePathsAreListedAbsoluteAndNormalisedSoTwoSpellingsAreOne) {
  // Relative paths resolve against the current folder, and "./a/../a//x.wav" collapses to
  // here/a/x.wav. So three spellings become one item, and the "." and ".." parts of the absolute
  // paths are folded away.
  const std::string here = std::filesystem::current_path().string();
  panel.intilaizeForm(
      {"a/x.wav", here + "/a/x.wav", "./a/../a//x.wav", "b.mp3", "/m/./c.mp3", "/m/d/../e.mp3"});
  EXPECT_EQ(itemsOf(list),
            (std::vector<std::string>{here + "/a/x.wav", here + "/b.mp3", "/m/c.mp3", "/m/e.mp3"}));
}

TEST_F(FileListPanelTest, ACommandLineFolderListsTheConvertibleFilesInsideInNameOrder) {
  testing::TemporaryFolder folder;
  std::filesystem::create_directories(folder.file("album/CD 2"));
  std::filesystem::create_directories(folder.file("album/cd 1"));
  // cover.jpg and notes are left out. The expected order A.wav, b.MP3, c.mp1, cd 1, CD 2 ignores
  // letter case; plain byte order would put CD 2 first and cd 1 last.
  for (const char* name : {"album/b.MP3", "album/A.wav", "album/cover.jpg", "album/cd 1/x.mp2",
                           "album/CD 2/y.MPG", "album/c.mp1", "album/notes"})
    touch(folder.file(name));
  // A trailing separator on the folder does not change the full paths found inside it.
  panel.intilaizeForm({folder.file("album") + "/"});
  EXPECT_EQ(itemsOf(list),
            (std::vector<std::string>{folder.file("album/A.wav"), folder.file("album/b.MP3"),
                                      folder.file("album/c.mp1"), folder.file("album/cd 1/x.mp2"),
                                      folder.file("album/CD 2/y.MPG")}));
}

// Every way in, on the same folder: where relative paths start, what is kept
// of a file of another kind, and what the user is told of what was left out.
struct WayInCase {
  const char* name;
  // Feeds the given paths through one way into the panel.
  std::function<void(FileListPanel&, const std::vector<std::string>&)> add;
  std::vector<std::string> given;  // "@" stands for the test's folder
  std::vector<std::string> listed;
  const char* note;  // the note set right after the list; "" for none
};

// Relative cases depend on the current folder, so each case is run with the test folder as the
// current folder.
TEST_F(FileListPanelTest, EveryWayInTakesPathsAlikeAndTellsWhatItLeftOutOnce) {
  testing::TemporaryFolder folder;
  std::filesystem::create_directories(folder.file("album/disc 2"));
  for (const char* name : {"album/b.mp3", "album/A.WAV", "album/cover.jpg", "album/disc 2/c.mp2",
                           "album/disc 2/notes.txt", "loose.txt", "loose.wav"})
    touch(folder.file(name));
  // The test folder's path, which replaces a leading "@" in the given paths.
  const std::string at = folder.path().string();
  const std::vector<std::string> album{at + "/album/A.WAV", at + "/album/b.mp3",
                                       at + "/album/disc 2/c.mp2"};
  const auto with = [&](std::vector<std::string> paths, std::vector<std::string> more) {
    paths.insert(paths.end(), more.begin(), more.end());
    return paths;
  };
  // Across the cases, a file named directly is kept whatever its kind on the command line and on a
  // later start, but not on a drop, so loose.txt is listed or counted as skipped accordingly.
  // Files of other kinds inside a folder (cover.jpg, notes.txt) are left out and counted. A
  // relative path is resolved on the command line, but on a later start it is left out and counted
  // under its own reason. A path already listed, such as b.mp3 a second time, is neither listed
  // again nor counted.
  const WayInCase cases[] = {
      {"command line",
       [](FileListPanel& p, const std::vector<std::string>& paths) {
         // intilaizeForm sends nothing, so updateFlashList follows to send the list and its note.
         p.intilaizeForm(paths);
         p.updateFlashList();
       },
       {"album", "loose.txt", "./album/../album/b.mp3", "@/loose.wav"},
       with(album, {at + "/loose.txt", at + "/loose.wav"}),
       "2 files skipped: not audio that Tonvale Converter reads"},
      {"drop",
       [](FileListPanel& p, const auto& paths) { p.addDroppedFiles(paths); },
       {"@/album", "@/loose.txt", "@/loose.wav", "@/album/b.mp3"},
       with(album, {at + "/loose.wav"}),
       "3 files skipped: not audio that Tonvale Converter reads"},
      {"later start",
       [](FileListPanel& p, const std::vector<std::string>& paths) { p.addHandedFiles(paths); },
       {"@/album/", "loose.wav", "@/loose.txt", "sub/x.mp3"},
       with(album, {at + "/loose.txt"}),
       "2 files skipped: not audio that Tonvale Converter reads\n"
       "2 files skipped: their folder was not sent with their names"},
      {"a later start of only audio files",
       [](FileListPanel& p, const std::vector<std::string>& paths) { p.addHandedFiles(paths); },
       {"@/loose.wav", "@/album/b.mp3", "@/loose.wav"},
       {at + "/loose.wav", at + "/album/b.mp3"},
       ""},
  };
  // The current folder is saved here and restored after the loop, so later tests resolve paths as
  // before.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  for (const WayInCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by the loop, so each case starts from an empty list and no recorded
    // writes.
    list.clear();
    movie.sets.clear();
    std::vector<std::string> given;
    for (std::string path : c.given) {
      if (path.starts_with("@")) path = at + path.substr(1);
      given.push_back(path);
    }
    c.add(panel, given);
    EXPECT_EQ(itemsOf(list), c.listed);
    Sets notes;
    for (const auto& set : movie.sets)
      if (set.first == "_root.mainData.skippedNote") notes.push_back(set);
    // A case with no note expects no skippedNote write at all.
    const Sets expected = *c.note == '\0' ? Sets{} : Sets{{"_root.mainData.skippedNote", c.note}};
    EXPECT_EQ(notes, expected);
    if (*c.note != '\0') {
      EXPECT_EQ(movie.sets.back().first, "_root.mainData.skippedNote") << "after the list";
    }
    // told once: the next sending of the list carries no note
    movie.sets.clear();
    panel.updateFlashList();
    EXPECT_EQ(movie.lastSet("_root.mainData.skippedNote"), "");
  }
  std::filesystem::current_path(before);
}

TEST_F(FileListPanelTest, ADialogsChoiceIsKeptWhateverItsKind) {
  // A folder and two names, ending in two NULs. The .txt is listed because a dialog's choice is
  // not filtered by kind, and no skipped note is set.
  desktop.openDialogAnswers = {"/music\0a.txt\0b.wav\0\0"s};
  panel.addFiles();
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"/music/a.txt", "/music/b.wav"}));
  EXPECT_EQ(movie.lastSet("_root.mainData.skippedNote"), "");
}

TEST_F(FileListPanelTest, PathsThatDifferOnlyInLetterCaseAreSeparateItems) {
  // Paths are compared exactly, so the two spellings are two items, and checkForRedundant finds
  // only the spelling that was listed.
  panel.intilaizeForm({"/music/x.mp3", "/Music/X.MP3"});
  EXPECT_EQ(list.count(), 2u);
  EXPECT_TRUE(panel.checkForRedundant("/music/x.mp3"));
  EXPECT_FALSE(panel.checkForRedundant("/music/X.mp3"));
}

TEST_F(FileListPanelTest, DialogAsksWithItsTitleAndFilterAndAppendsInOrder) {
  // The answers go to the two addFiles calls in turn. The second keeps the dialog's order c, a, b
  // rather than sorting it.
  desktop.openDialogAnswers = {"/music/one.wav", "/music\0c.mp3\0a.mp3\0b.mp3"s};
  panel.addFiles();
  panel.addFiles();
  ASSERT_EQ(desktop.openDialogCalls.size(), 2u);
  EXPECT_EQ(desktop.openDialogCalls[0].first, "Open Input Audio or Video File");
  // The filter is a description with its patterns in brackets, a bar, the same patterns again, and
  // a closing bar.
  EXPECT_EQ(desktop.openDialogCalls[0].second,
            "All Supported files (*.aif;*.aifc;*.aiff;*.caf;*.flac;*.oga;*.ogg;*.opus;*.rf64;*.w64;"
            "*.wav;*.mp1;*.mp2;*.mp3;*.mpg;)|*.aif;*.aifc;*.aiff;*.caf;*.flac;*.oga;*.ogg;*.opus;"
            "*.rf64;*.w64;*.wav;*.mp1;*.mp2;*.mp3;*.mpg;|");
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"/music/one.wav", "/music/c.mp3",
                                                     "/music/a.mp3", "/music/b.mp3"}));
  // Each dialog that adds files sends the whole list so far, followed by its count.
  EXPECT_EQ(listSets(), (Sets{{fileString, "/music/one.wav"},
                              {newListUpdate, "1"},
                              {fileString, "/music/one.wav|/music/c.mp3|/music/a.mp3|/music/b.mp3"},
                              {newListUpdate, "4"}}));
}

TEST_F(FileListPanelTest, CancelledDialogAddsAndSendsNothing) {
  listThree();
  // A cancelled dialog leaves the three items and writes no variable.
  desktop.openDialogAnswers = {""};
  panel.addFiles();
  EXPECT_EQ(list.count(), 3u);
  EXPECT_TRUE(movie.sets.empty());
}

TEST_F(FileListPanelTest, ChoosingOnlyListedFilesStillSendsTheList) {
  listThree();
  // Both chosen files are already listed, so the count stays at three, yet the list and its count
  // are still sent.
  desktop.openDialogAnswers = {"/m\0a.mp3\0b.mp3"s};
  panel.addFiles();
  EXPECT_EQ(list.count(), 3u);
  EXPECT_EQ(listSets(), (Sets{{fileString, "/m/a.mp3|/m/b.mp3|/m/c.wav"}, {newListUpdate, "3"}}));
}

TEST_F(FileListPanelTest, DropsTakeTheFiveKindsAndFoldersEachOnceAndSendTheListAtOnce) {
  testing::TemporaryFolder folder;
  std::filesystem::create_directories(folder.file("album.mp3/inner"));
  touch(folder.file("album.mp3/b.wav"));
  touch(folder.file("album.mp3/a.txt"));
  touch(folder.file("album.mp3/inner/a.Mp2"));
  touch(folder.file("album.mp3/inner/c.FLAC"));
  touch(folder.file("album.mp3/inner/d.m4a"));
  listThree();
  // Seven of the nine loose paths are kept: noextension and f.m4a are left out. /m/a.mp3 is
  // already listed. album.mp3 is opened as a folder despite its name and gives b.wav, inner/a.Mp2
  // and inner/c.FLAC, but not a.txt or d.m4a. That makes 3 + 7 + 3 = 13 items.
  panel.addDroppedFiles({"/d/A.MP3", "/d/b.mp2", "/d/c.mpg", "/d/d.Wav", "/d/e.MP1",
                         "/d/noextension", "/d/f.m4a", "/d/g.Opus", "/d/h.aif",
                         folder.file("album.mp3"), "/m/a.mp3"});
  EXPECT_EQ(itemsOf(list),
            (std::vector<std::string>{
                "/m/a.mp3", "/m/b.mp3", "/m/c.wav", "/d/A.MP3", "/d/b.mp2", "/d/c.mpg", "/d/d.Wav",
                "/d/e.MP1", "/d/g.Opus", "/d/h.aif", folder.file("album.mp3/b.wav"),
                folder.file("album.mp3/inner/a.Mp2"), folder.file("album.mp3/inner/c.FLAC")}));
  EXPECT_EQ(movie.lastSet(newListUpdate), "13") << "the movie sees the drop without waiting";
}

TEST_F(FileListPanelTest, TheListGoesOutWithEachFilesOutcomeInTheSameOrder) {
  listThree();
  // Outcomes are indexed from one like the list; c.wav gets none.
  list.setOutcome(1, {OutcomeKind::converted, "/m/a.mp3", "/m/a.wav", ""});
  list.setOutcome(2, {OutcomeKind::failed, "/m/b.mp3", "/m/b.wav",
                      "Erro No5 occured.\r Error Description bad | worse"});
  panel.updateFlashList();
  // One entry per item, each followed by a bar, so c.wav's missing outcome leaves an empty last
  // entry.
  EXPECT_EQ(movie.lastSet("_root.mainData.fileStatus"), "converted|failed|");
  // In the error text a carriage return becomes a line feed and "|" becomes "¦", so a bar inside a
  // text cannot split the entries.
  EXPECT_EQ(movie.lastSet("_root.mainData.fileStatusText"),
            "Converted to /m/a.wav|Erro No5 occured.\n Error Description bad \u00a6 worse|");
  // The summary counts only the files that have an outcome.
  EXPECT_EQ(movie.lastSet("_root.mainData.outcomeSummary"), "1 converted, 1 failed");
  EXPECT_EQ(listSets().back(), (std::pair<std::string, std::string>{newListUpdate, "3"}))
      << "the outcomes go out before the list, whose count still comes last";
}

TEST_F(FileListPanelTest, AConvertedFilesNoteFollowsWhereItWasWritten) {
  listThree();
  FileOutcome outcome{OutcomeKind::converted, "/m/a.mp3", "/m/a.wav", ""};
  // The expected text shows the note joined after the output path with a period and a space.
  outcome.note = "Its comment was cut to 2045 bytes: a WAV file's INFO text holds no more.";
  list.setOutcome(1, outcome);
  panel.updateFlashList();
  EXPECT_EQ(movie.lastSet("_root.mainData.fileStatusText"),
            "Converted to /m/a.wav. Its comment was cut to 2045 bytes: a WAV file's INFO text "
            "holds no more.||");
}

// Leaving the list

struct RemovalCase {
  // The selection as the movie writes it, which may be text that is not a number.
  const char* currItem;
  std::vector<std::string> remaining;
};

TEST_F(FileListPanelTest, RemovesTheItemTheMovieSelectedCountingFromZero) {
  // With zero-based positions, 3 is one past the last item and -1 is before the first, so neither
  // removes anything; 40000 and non-numbers do not either.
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
    // The fixture list is shared by the loop, so it is emptied before each case lists three files
    // again.
    list.clear();
    listThree();
    movie.movieWrites("_root.currItem", c.currItem);
    panel.removeSelectedFile();
    EXPECT_EQ(itemsOf(list), c.remaining);
    std::string joined;
    // Builds the bar-joined string that the remaining items should be sent as.
    for (const auto& item : c.remaining) joined += (joined.empty() ? "" : "|") + item;
    // Even when nothing is removed, the list and its count are sent again.
    EXPECT_EQ(listSets(),
              (Sets{{fileString, joined}, {newListUpdate, std::to_string(c.remaining.size())}}));
  }
}

TEST_F(FileListPanelTest, ASeparatorInsideANameKeepsTheMoviesPositionsInStep) {
  // The bar inside a|b.wav would split the movie's entries into four, so it goes out as "¦" and
  // the movie sees three.
  panel.intilaizeForm({"/m/a|b.wav", "/m/c.mp3", "/m/d.wav"});
  panel.updateFlashList();
  EXPECT_EQ(movie.lastSet(fileString), "/m/a\u00a6b.wav|/m/c.mp3|/m/d.wav");
  EXPECT_EQ(movie.lastSet(newListUpdate), "3");

  // The movie's second entry is the second file, and the list keeps the
  // first one's real path for the conversion.
  movie.movieWrites("_root.currItem", "1");
  // Position 1 is c.mp3, and a|b.wav keeps its real bar in the list.
  panel.removeSelectedFile();
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"/m/a|b.wav", "/m/d.wav"}));
}

TEST_F(FileListPanelTest, RemovingTheOnlyItemSendsAClearNotAnEmptyList) {
  panel.intilaizeForm({"/m/a.mp3"});
  movie.movieWrites("_root.currItem", "0");
  panel.removeSelectedFile();
  EXPECT_TRUE(list.empty());
  // Emptying the list sends clearList alone, with no empty file string and no zero count.
  EXPECT_EQ(movie.sets, (Sets{{clearList, "true"}}));
}

TEST_F(FileListPanelTest, RemovingFromAnEmptyListSendsNothingClearingSendsTrue) {
  movie.movieWrites("_root.currItem", "0");
  panel.removeSelectedFile();
  EXPECT_TRUE(movie.sets.empty());
  // clearFileList writes clearList even when the list is already empty.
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
  // capacity + 5 paths fill the list to capacity; the extra five bring one message, not five.
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < FileList::capacity + 5; ++i)
    paths.push_back("/m/" + std::to_string(i) + ".mp3");
  panel.intilaizeForm(paths);
  EXPECT_EQ(list.count(), FileList::capacity);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].caption, "Tonvale Converter");
  EXPECT_EQ(desktop.messages[0].buttons, MessageButtons::ok);

  // The two dialog files and the dropped one are all refused.
  desktop.openDialogAnswers = {"/n\0x.mp3\0y.mp3"s};
  panel.addFiles();
  panel.addDroppedFiles({"/n/z.wav"});
  EXPECT_EQ(list.count(), FileList::capacity);
  // The paths were numbered from 0, so the last one kept, 32766, shows that capacity is 32767, as
  // the count sent also says.
  EXPECT_EQ(list.at(FileList::capacity), "/m/32766.mp3");
  // The dialog and the drop each add one message, three in all.
  EXPECT_EQ(desktop.messages.size(), 3u);
  EXPECT_EQ(movie.lastSet(newListUpdate), "32767");
}

}  // namespace
}  // namespace tonvale
