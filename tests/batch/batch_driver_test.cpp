#include "kestra/conversion/batch_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/run_time_error.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_movie.h"

namespace tonvale {
namespace {

using testing::ScriptedDesktop;
using testing::ScriptedMovie;

const char* const overall = "_root.overAllProgValue";
const char* const currFPV = "_root._root.currFPV";
const char* const complete = "_root.conversionComplete";

// The driver's side of the job contract, played in chunks: after every chunk
// the job reports its percentage and yields, stops as cancelled when it finds
// isIdle set (unless that chunk finished the file), and otherwise raises
// convertIndex when the file is done. The real jobs are driven end to end by
// the main window's tests.
struct ChunkedJobs {
  BatchState& batch;
  Desktop& desktop;
  ProgressReporter* progress = nullptr;
  std::vector<std::int16_t> chunkPercents{50, 100};
  std::vector<std::pair<std::string, std::string>> runs;  // path, output extension

  FileOutcome operator()(const OutputFormat& format, const std::string& path) {
    runs.emplace_back(path, std::string(format.extension));
    for (const std::int16_t percent : chunkPercents) {
      progress->updateProgress(percent);
      desktop.yield();
      if (percent == 100) break;
      if (batch.isIdle)
        return {.kind = OutcomeKind::cancelled, .source = path, .output = {}, .error = {}};
      for (int i = 0; i < 4; ++i) desktop.yield();
    }
    ++batch.convertIndex;
    return {.kind = OutcomeKind::converted, .source = path, .output = {}, .error = {}};
  }
};

class BatchDriverTest : public ::testing::Test {
 protected:
  FileList list;
  ScriptedMovie movie;
  ScriptedDesktop desktop;
  BatchState batch{.isIdle = true, .convertIndex = 0};
  FileListPanel panel{list, movie, desktop};
  ChunkedJobs jobs{batch, desktop, nullptr, {50, 100}, {}};
  BatchDriver driver{
      list,  panel,   batch,
      movie, desktop, [this](const OutputFormat& f, const std::string& p) {
                       return jobs(f, p); }};

  void SetUp() override { jobs.progress = &driver; }

  void listFiles(int count) {
    for (int i = 1; i <= count; ++i) panel.intilaizeForm({"/m/" + std::to_string(i) + ".mp3"});
  }
  [[nodiscard]] std::vector<std::string> valuesSetAt(const std::string& path) const {
    std::vector<std::string> values;
    for (const auto& [p, v] : movie.sets)
      if (p == path) values.push_back(v);
    return values;
  }
  [[nodiscard]] bool barsVisible() {
    return desktop.barVisible[ProgressBar::pro] && desktop.barVisible[ProgressBar::proAll];
  }
  [[nodiscard]] bool barsHidden() {
    return !desktop.barVisible[ProgressBar::pro] && !desktop.barVisible[ProgressBar::proAll];
  }
};

// Completing

TEST_F(BatchDriverTest, AnEmptyListCompletesAtOnce) {
  driver.start();
  EXPECT_EQ(movie.sets, (decltype(movie.sets){{complete, "1"}}));
  EXPECT_TRUE(barsHidden());
  EXPECT_TRUE(batch.isIdle);
  EXPECT_TRUE(jobs.runs.empty());
}

TEST_F(BatchDriverTest, ConvertsEveryItemInOrderAndKeepsTheList) {
  panel.intilaizeForm({"/m/A.WAV", "/m/a.wave", "/m/a.mp2", "/m/noextension", "/m/b.wav"});
  driver.start();
  EXPECT_EQ(jobs.runs, (std::vector<std::pair<std::string, std::string>>{{"/m/A.WAV", ".mp3"},
                                                                         {"/m/a.wave", ".wav"},
                                                                         {"/m/a.mp2", ".wav"},
                                                                         {"/m/noextension", ".wav"},
                                                                         {"/m/b.wav", ".mp3"}}));
  EXPECT_EQ(movie.lastSet(complete), "1");
  EXPECT_TRUE(barsHidden());
  EXPECT_TRUE(batch.isIdle);
  EXPECT_EQ(list.count(), 5u);
}

TEST_F(BatchDriverTest, EachStepYieldsThreeTimesAfterItsReportAndEachReportSixTimes) {
  listFiles(1);
  // a job with no chunks: the step's own report (6) and its three yields
  jobs.chunkPercents.clear();
  driver.start();
  EXPECT_EQ(desktop.yields, 6 + 3);
}

// Progress

TEST_F(BatchDriverTest, OverallProgressCountsFinishedItemsAndTheCurrentShare) {
  listFiles(4);
  jobs.chunkPercents = {50, 100};
  driver.start();
  const std::vector<std::string> expected = {
      "0",  "12.5", "25",   // item 1: start, half, done
      "25", "37.5", "50",   // item 2
      "50", "62.5", "75",   // item 3
      "75", "87.5", "100",  // item 4
  };
  EXPECT_EQ(valuesSetAt(overall), expected);
  EXPECT_EQ(valuesSetAt(currFPV), (std::vector<std::string>{"0", "50", "100", "0", "50", "100", "0",
                                                            "50", "100", "0", "50", "100"}));
  EXPECT_FLOAT_EQ(desktop.barValue[ProgressBar::proAll], 100.0f);
  EXPECT_FLOAT_EQ(desktop.barValue[ProgressBar::pro], 100.0f);
}

TEST_F(BatchDriverTest, OneOfThreeHalfDoneAndASingleItemFollowsItsFile) {
  listFiles(3);
  jobs.chunkPercents = {50, 100};
  driver.start();
  EXPECT_EQ(valuesSetAt(overall)[1], "16.6666666666667");

  list.clear();
  movie.sets.clear();
  listFiles(1);
  jobs.chunkPercents = {10, 33, 100};
  driver.start();
  EXPECT_EQ(valuesSetAt(overall), (std::vector<std::string>{"0", "10", "33", "100"}));
}

TEST_F(BatchDriverTest, FilesAddedDuringABatchJoinItAndTheOverallIsMeasuredAgainstThem) {
  listFiles(2);
  bool added = false;
  desktop.onYield = [&](int) {
    if (!added && jobs.runs.size() == 1) {
      added = true;
      panel.addDroppedFiles({"/m/late.wav"});
    }
  };
  driver.start();
  ASSERT_EQ(jobs.runs.size(), 3u);
  EXPECT_EQ(jobs.runs[2], (std::pair<std::string, std::string>{"/m/late.wav", ".mp3"}));
  // first report of item 1 against 2 items, its half against the grown list
  EXPECT_EQ(valuesSetAt(overall)[0], "0");
  EXPECT_EQ(valuesSetAt(overall)[1], "16.6666666666667");
  EXPECT_EQ(movie.lastSet(complete), "1");
}

// Guards and cancelling

TEST_F(BatchDriverTest, StartDuringABatchAndCancelOutsideOneDoNothing) {
  listFiles(2);
  driver.cancel();
  EXPECT_TRUE(movie.sets.empty());
  EXPECT_EQ(desktop.redraws, 0);

  desktop.onYield = [&](int) { driver.start(); };
  driver.start();
  EXPECT_EQ(jobs.runs.size(), 2u);
  EXPECT_EQ(valuesSetAt(complete).size(), 1u);
}

TEST_F(BatchDriverTest, CancelInAnyOfTheThreeYieldsBeforeAJobStartsNone) {
  for (const int yield : {7, 8, 9}) {
    SCOPED_TRACE(yield);
    list.clear();
    listFiles(2);
    jobs.runs.clear();
    movie.sets.clear();
    desktop.yields = 0;
    desktop.onYield = [&](int number) {
      if (number == yield) driver.cancel();
    };
    driver.start();
    EXPECT_TRUE(jobs.runs.empty());
    EXPECT_TRUE(batch.isIdle);
    EXPECT_EQ(batch.convertIndex, 1);
    EXPECT_TRUE(barsHidden());
    EXPECT_EQ(desktop.redraws, 1);
    EXPECT_TRUE(valuesSetAt(complete).empty());
    EXPECT_EQ(movie.lastSet("_root.mainData.fileString"), "/m/1.mp3|/m/2.mp3");
    // the cancel step reports 0 before it marks the program idle
    EXPECT_EQ(movie.lastSet(currFPV), "0");
    desktop.redraws = 0;
  }
}

TEST_F(BatchDriverTest, CancelDuringTheLastChunkLetsTheFileFinish) {
  listFiles(2);
  jobs.chunkPercents = {50, 100};
  bool cancelled = false;
  desktop.onYield = [&](int) {
    if (!cancelled && movie.lastSet(currFPV) == "100") {
      cancelled = true;
      driver.cancel();
    }
  };
  driver.start();
  ASSERT_EQ(jobs.runs.size(), 1u);
  EXPECT_EQ(batch.convertIndex, 2);
  EXPECT_TRUE(batch.isIdle);
  // the next step showed the bars and reported 0 before it saw the cancel
  EXPECT_TRUE(barsVisible());
  EXPECT_EQ(movie.lastSet(currFPV), "0");
  EXPECT_TRUE(valuesSetAt(complete).empty());

  // after the last item the step sets the completion instead
  list.clear();
  listFiles(1);
  jobs.runs.clear();
  cancelled = false;
  driver.start();
  EXPECT_EQ(jobs.runs.size(), 1u);
  EXPECT_EQ(movie.lastSet(complete), "1");
  EXPECT_TRUE(barsHidden());
}

TEST_F(BatchDriverTest, CancelInTheMiddleOfAFileStopsTheJobAndTheNextStartBeginsAtOne) {
  listFiles(3);
  jobs.chunkPercents = {25, 50, 75, 100};
  bool cancelled = false;
  desktop.onYield = [&](int) {
    if (!cancelled && batch.convertIndex == 2 && movie.lastSet(currFPV) == "50") {
      cancelled = true;
      driver.cancel();
    }
  };
  driver.start();
  EXPECT_EQ(jobs.runs.size(), 2u);
  EXPECT_EQ(batch.convertIndex, 2);
  EXPECT_TRUE(batch.isIdle);
  desktop.onYield = nullptr;
  jobs.runs.clear();
  driver.start();
  EXPECT_EQ(jobs.runs.size(), 3u);
  EXPECT_EQ(jobs.runs[0].first, "/m/1.mp3");
}

TEST_F(BatchDriverTest, AStartAfterACancelWaitsUntilTheCancelledJobHasLetGo) {
  listFiles(2);
  jobs.chunkPercents = {25, 50, 75, 100};
  bool restarted = false;
  desktop.onYield = [&](int) {
    if (!restarted && movie.lastSet(currFPV) == "50") {
      restarted = true;
      driver.cancel();
      driver.start();
      // nothing runs inside this yield: the cancelled job still holds its files
      EXPECT_EQ(jobs.runs.size(), 1u);
    }
  };
  driver.start();
  // the first file was cut short, then the whole list ran again from item 1
  EXPECT_EQ(jobs.runs, (std::vector<std::pair<std::string, std::string>>{
                           {"/m/1.mp3", ".wav"}, {"/m/1.mp3", ".wav"}, {"/m/2.mp3", ".wav"}}));
  EXPECT_EQ(movie.lastSet(complete), "1");
  EXPECT_TRUE(batch.isIdle);
}

// Failing

TEST_F(BatchDriverTest, AFailingStepStallsTheBatchUntilCancel) {
  listFiles(3);
  movie.beforeSet = [&](const std::string& path, const std::string& value) {
    if (path == currFPV && value == "0" && batch.convertIndex == 2)
      throw RunTimeError(error_number::invalidCall, "The movie refused the progress value");
  };
  driver.start();
  EXPECT_EQ(jobs.runs.size(), 1u);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text,
            "Erro No5 occured.\r Error Description The movie refused the progress value");
  EXPECT_EQ(desktop.messages[0].buttons, MessageButtons::ok);
  EXPECT_EQ(desktop.messages[0].caption, "Tonvale Converter");
  EXPECT_FALSE(batch.isIdle);
  EXPECT_TRUE(barsVisible());
  EXPECT_TRUE(valuesSetAt(complete).empty());

  movie.beforeSet = nullptr;
  driver.start();
  EXPECT_EQ(jobs.runs.size(), 1u);
  driver.cancel();
  EXPECT_TRUE(batch.isIdle);
  EXPECT_TRUE(barsHidden());
  driver.start();
  EXPECT_EQ(jobs.runs.size(), 4u);
}

TEST_F(BatchDriverTest, AListPastThe16BitPositionsCompletes) {
  for (std::size_t i = 0; i < FileList::capacity; ++i) ASSERT_TRUE(list.append("x.wav"));
  jobs.chunkPercents = {100};
  driver.start();
  EXPECT_EQ(jobs.runs.size(), FileList::capacity);
  EXPECT_EQ(batch.convertIndex, 32768);
  EXPECT_EQ(movie.lastSet(complete), "1");
  EXPECT_TRUE(batch.isIdle);
}

}  // namespace
}  // namespace tonvale
