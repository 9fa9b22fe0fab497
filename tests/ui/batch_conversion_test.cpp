/*
 * End-to-end tests of batch conversion through the window fixture. Each test writes real audio
 * files into a TemporaryFolder, scripts the dialog and message answers on desktop and raises movie
 * commands. It then checks the files on disk, the movie variables set and the batch state.
 * Commands raised from onYield, and the throw from beforeSet, exercise what the core does while a
 * batch runs: refused start and removal, files added mid-batch, cancel, and a failure that stalls
 * the batch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/window_fixture.h"

namespace tonvale {
namespace {

using namespace std::string_literals;
using testing::TemporaryFolder;
using testing::WindowTest;

// Takes file names from the folder's top level only, so a set compares outputs with sources in any
// order.
std::set<std::string> filesIn(const TemporaryFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.insert(entry.path().filename().string());
  return names;
}

class BatchConversionTest : public WindowTest {
 protected:
  TemporaryFolder folder;

  // A dialog selection of names in the temporary folder, as the platform
  // hands it over.
  [[nodiscard]] std::string selection(const std::vector<std::string>& names) const {
    // The folder, then each name after a NUL, e.g. "/tmp/t" + "\0a.wav" + "\0b.mp3".
    std::string text = folder.path().string();
    for (const auto& name : names) text += '\0' + name;
    return text;
  }
};

TEST_F(BatchConversionTest, ConvertsWavAndMp3FilesEndToEndAndKeepsADeclinedOutput) {
  testing::writeToneWav(folder.file("a.wav"), 44100, 2, 22050);
  testing::writeThroughAudioFile(folder.file("b.mp3"), 44100, 2,
                                 testing::musicLikeSamples(44100, 2, 44100));
  testing::writeToneWav(folder.file("c.wav"), 22050, 1, 11025);
  // c.mp3 already exists as text, so converting c.wav asks about overwriting; the scripted No must
  // leave its bytes as they were.
  testing::writeTextFile(folder.file("c.mp3"), "an older encoding the user keeps");

  desktop.openDialogAnswers = {selection({"a.wav", "b.mp3", "c.wav"})};
  desktop.messageAnswers = {MessageAnswer::no};
  raise("addfile");
  raise("startconversion");

  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text,
            "This file " + folder.file("c.mp3") + " exits. Do you want to overwrite it ?");
  EXPECT_EQ(desktop.messages[0].buttons, MessageButtons::yesNo);
  EXPECT_EQ(testing::readFileBytes(folder.file("c.mp3")), "an older encoding the user keeps");

  const testing::DecodedAudio encoded = testing::readAllFrames(folder.file("a.mp3"));
  EXPECT_EQ(encoded.channels, 2);
  EXPECT_GT(encoded.frames(), 0);
  const testing::DecodedAudio decoded = testing::readAllFrames(folder.file("b.wav"));
  EXPECT_EQ(decoded.rate, 44100);
  EXPECT_EQ(decoded.channels, 2);
  // Allows 1,200 frames either way around the 44,100 written frames.
  EXPECT_NEAR(static_cast<double>(decoded.frames()), 44100.0, 1200.0);

  EXPECT_EQ(filesIn(folder),
            (std::set<std::string>{"a.wav", "a.mp3", "b.mp3", "b.wav", "c.wav", "c.mp3"}));
  EXPECT_EQ(valuesSetAt("_root.conversionComplete"), (std::vector<std::string>{"1"}));
  // the declined third file reported only its start
  EXPECT_EQ(movie.lastSet("_root._root.currFPV"), "0");
  // Two of three files finished: 2 / 3 × 100 gives 66.6666666666667 in the program's own format.
  EXPECT_EQ(movie.lastSet("_root.overAllProgValue"), "66.6666666666667");
  const auto percents = valuesSetAt("_root._root.currFPV");
  // Only a.wav and b.mp3 reached 100; c.wav was declined.
  EXPECT_EQ(std::count(percents.begin(), percents.end(), "100"), 2);
  EXPECT_TRUE(window.batchState().isIdle);
  EXPECT_FALSE(desktop.barVisible[ProgressBar::pro]);
  EXPECT_EQ(window.fileList().count(), 3u);
}

TEST_F(BatchConversionTest, DuringABatchStartAndRemovalAreRefusedAndAddedFilesJoin) {
  testing::writeToneWav(folder.file("a.wav"), 44100, 2, 44100);
  testing::writeToneWav(folder.file("b.wav"), 44100, 2, 44100);
  testing::writeToneWav(folder.file("late.wav"), 8000, 1, 8000);
  desktop.openDialogAnswers = {selection({"a.wav", "b.wav"}), folder.file("late.wav")};
  raise("addfile");
  // Selects an item, so a removefile that went through would have something to remove.
  movie.movieWrites("_root.currItem", "0");

  bool commandsRaised = false;
  // Fires once, on the first yield where the last reported percent isn't "0"; everything raised
  // here runs inside the running batch.
  desktop.onYield = [&](int) {
    if (commandsRaised || movie.lastSet("_root._root.currFPV") == "0") return;
    commandsRaised = true;
    raise("startconversion");
    raise("removefile");
    raise("removeall");
    // None of startconversion, removefile and removeall changed the list.
    EXPECT_EQ(window.fileList().count(), 2u);
    // "addfile" runs to its end here: the list is sent before the batch goes on
    const std::size_t before = movie.sets.size();
    raise("addfile");
    EXPECT_EQ(testing::ScriptedMovie::withoutOutcomes(std::vector(
                  movie.sets.begin() + static_cast<std::ptrdiff_t>(before), movie.sets.end())),
              (decltype(movie.sets){
                  {"_root.mainData.fileString", folder.file("a.wav") + "|" + folder.file("b.wav") +
                                                    "|" + folder.file("late.wav")},
                  {"_root.mainData.newListUpdate", "3"}}));
  };
  raise("startconversion");

  EXPECT_TRUE(commandsRaised);
  EXPECT_EQ(valuesSetAt("_root.conversionComplete").size(), 1u);
  // No clearList was sent, so removeall was refused.
  EXPECT_TRUE(valuesSetAt("_root.mainData.clearList").empty());
  EXPECT_EQ(window.fileList().count(), 3u);
  EXPECT_TRUE(std::filesystem::exists(folder.file("a.mp3")));
  EXPECT_TRUE(std::filesystem::exists(folder.file("b.mp3")));
  // late.mp3 shows that the file added mid-batch was converted in the same run.
  EXPECT_TRUE(std::filesystem::exists(folder.file("late.mp3")));
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(BatchConversionTest, CancelRunsToItsEndInsideAYieldAndTheJobLeavesNoOutput) {
  // Four seconds of audio, so that converting it yields more than once and the cancel lands
  // mid-job.
  testing::writeToneWav(folder.file("long.wav"), 44100, 2, 44100 * 4);
  testing::writeToneWav(folder.file("next.wav"), 44100, 2, 44100);
  desktop.openDialogAnswers = {selection({"long.wav", "next.wav"})};
  raise("addfile");

  bool cancelled = false;
  std::vector<std::pair<std::string, std::string>> setsDuringCancel;
  desktop.onYield = [&](int) {
    const std::string percent = movie.lastSet("_root._root.currFPV");
    // Waits until the first file reports progress beyond 0; an empty value means nothing was
    // reported yet.
    if (cancelled || percent == "0" || percent.empty()) return;
    cancelled = true;
    const std::size_t before = movie.sets.size();
    raise("cancel");
    setsDuringCancel.assign(movie.sets.begin() + static_cast<std::ptrdiff_t>(before),
                            movie.sets.end());
  };
  raise("startconversion");

  ASSERT_TRUE(cancelled);
  // the cancel step's own report and the list, nothing of the job in between
  EXPECT_EQ(testing::ScriptedMovie::withoutOutcomes(setsDuringCancel),
            (decltype(movie.sets){{"_root.overAllProgValue", "0"},
                                  {"_root._root.currFPV", "0"},
                                  {"_root.mainData.fileString",
                                   folder.file("long.wav") + "|" + folder.file("next.wav")},
                                  {"_root.mainData.newListUpdate", "2"}}));
  EXPECT_TRUE(window.batchState().isIdle);
  // Neither a partial long.mp3 nor a next.mp3 remains.
  EXPECT_EQ(filesIn(folder), (std::set<std::string>{"long.wav", "next.wav"}));
  EXPECT_TRUE(valuesSetAt("_root.conversionComplete").empty());
  EXPECT_FALSE(desktop.barVisible[ProgressBar::pro]);
  EXPECT_FALSE(desktop.barVisible[ProgressBar::proAll]);
}

TEST_F(BatchConversionTest, AFailureBetweenJobsStallsTheBatchUntilCancel) {
  testing::writeToneWav(folder.file("a.wav"), 44100, 2, 44100);
  testing::writeToneWav(folder.file("b.wav"), 44100, 2, 44100);
  desktop.openDialogAnswers = {selection({"a.wav", "b.wav"})};
  raise("addfile");
  // The player gives up on the step's first report of the second file; only
  // the driver reports 0 there, the job's own reports come after a block.
  movie.beforeSet = [&](const std::string& path, const std::string& value) {
    if (path == "_root._root.currFPV" && value == "0" && window.batchState().convertIndex == 2)
      throw RunTimeError(error_number::invalidCall, "The player did not take the value");
  };
  raise("startconversion");
  // Cleared so that later sets, from the cancel and the rerun, go through.
  movie.beforeSet = nullptr;

  ASSERT_EQ(desktop.messages.size(), 1u);
  // The core catches the error and shows its number and description in a single box.
  EXPECT_EQ(desktop.messages[0].text,
            "Erro No5 occured.\r Error Description The player did not take the value");
  EXPECT_EQ(desktop.messages[0].caption, "Tonvale Converter");
  EXPECT_TRUE(std::filesystem::exists(folder.file("a.mp3")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("b.mp3")));
  // The batch is neither idle nor finished, and both bars stay shown.
  EXPECT_FALSE(window.batchState().isIdle);
  EXPECT_TRUE(desktop.barVisible[ProgressBar::pro]);
  EXPECT_TRUE(desktop.barVisible[ProgressBar::proAll]);
  EXPECT_TRUE(valuesSetAt("_root.conversionComplete").empty());

  // stalled: start and removal are refused, only cancel leads back
  const std::size_t setsWhenStalled = movie.sets.size();
  movie.movieWrites("_root.currItem", "0");
  raise("startconversion");
  raise("removefile");
  raise("removeall");
  // No variable was set, so none of the three commands did anything.
  EXPECT_EQ(movie.sets.size(), setsWhenStalled);
  EXPECT_EQ(window.fileList().count(), 2u);
  raise("cancel");
  EXPECT_TRUE(window.batchState().isIdle);
  EXPECT_FALSE(desktop.barVisible[ProgressBar::pro]);

  // Removed so the rerun asks nothing; with no scripted answer, the overwrite question gets No and
  // a.mp3 would be kept.
  std::filesystem::remove(folder.file("a.mp3"));
  raise("startconversion");
  // After cancel, a fresh start runs both files to the end.
  EXPECT_TRUE(std::filesystem::exists(folder.file("a.mp3")));
  EXPECT_TRUE(std::filesystem::exists(folder.file("b.mp3")));
  EXPECT_EQ(movie.lastSet("_root.conversionComplete"), "1");
}

}  // namespace
}  // namespace tonvale
