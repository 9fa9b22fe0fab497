#include "kestra/conversion/batch_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/run_time_error.h"
#include "kestra/conversion/conversion_job.h"
#include "kestra/conversion/mp3_settings.h"
#include "kestra/conversion/percent_text.h"
#include "kestra/conversion/question_boxes.h"
#include "kestra/ui/movie_batch_end.h"
#include "kestra/ui/progress_view.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_movie.h"
#include "tests/support/temporary_folder.h"

namespace tonvale {
namespace {

using testing::ScriptedDesktop;
using testing::ScriptedMovie;
using Runs = std::vector<std::pair<std::string, std::string>>;  // path, output extension

const char* const overall = "_root.overAllProgValue";
const char* const currFPV = "_root._root.currFPV";
const char* const complete = "_root.conversionComplete";

// The job reads a stereo 44.1 kHz source in blocks of half a second and
// reports after each block: a source of n blocks reports 100/n, 200/n, ...
// percent.
constexpr std::int64_t framesPerBlock = 22050;

// The driver with the real conversion job on real files: the test writes
// WAV sources into a folder of its own, and each becomes an MP3 beside it.
// The progress reaches the movie and the bars through the window's view of
// it, as in the program.
class BatchDriverTest : public ::testing::Test {
 protected:
  BatchDriverTest() {
    applyMp3Settings(settings, encoderSettings, audioWrite, desktop);
    driver.addListener(progressView);
    driver.addListener(movieEnd);
  }

  testing::TemporaryFolder folder;
  FileList list;
  ScriptedMovie movie;
  ScriptedDesktop desktop;
  Settings settings;
  audio::Mp3EncoderSettings encoderSettings;
  audio::AudioFile audioRead;
  audio::AudioFile audioWrite;
  BatchState batch{.isIdle = true, .convertIndex = 0};
  FileListPanel panel{list, movie, desktop};
  ProgressView progressView{movie, desktop};
  QuestionBoxes questions{desktop};
  // How the movie hears of a cancel and of the end, as in the window.
  MovieBatchEnd movieEnd{panel, movie};
  Runs runs;
  std::function<void()> onJobStart;
  BatchDriver driver{list,
                     batch,
                     desktop,
                     questions,
                     settings,
                     [this](const audio::OutputFormat& format, const std::string& path) {
                       runs.emplace_back(path, std::string(format.extension));
                       if (onJobStart) onJobStart();
                       ConversionContext context{questions,  desktop, settings, audioRead,
                                                 audioWrite, batch,   driver};
                       return convertFile(format, path, context);
                     }};
  int written = 0;

  // Lists `count` new sources of `blocks` blocks each; returns their paths.
  std::vector<std::string> listFiles(int count, int blocks = 2) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      const std::string path = folder.file(std::to_string(++written) + ".wav");
      testing::writeToneWav(path, 44100, 2, framesPerBlock * blocks);
      panel.intilaizeForm({path});
      paths.push_back(path);
    }
    return paths;
  }
  [[nodiscard]] static bool hasOutput(const std::string& source) {
    return std::filesystem::exists(source.substr(0, source.size() - 4) + ".mp3");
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
  EXPECT_TRUE(runs.empty());
}

TEST_F(BatchDriverTest, ConvertsEveryItemInOrderAndKeepsTheList) {
  panel.intilaizeForm({"/m/A.WAV", "/m/a.wave", "/m/a.mp2", "/m/noextension", "/m/b.wav"});
  driver.start();
  EXPECT_EQ(runs, (Runs{{"/m/A.WAV", ".mp3"},
                        {"/m/a.wave", ".wav"},
                        {"/m/a.mp2", ".wav"},
                        {"/m/noextension", ".wav"},
                        {"/m/b.wav", ".mp3"}}));
  EXPECT_EQ(movie.lastSet(complete), "1");
  EXPECT_TRUE(barsHidden());
  EXPECT_TRUE(batch.isIdle);
  EXPECT_EQ(list.count(), 5u);
}

TEST_F(BatchDriverTest, TheEventLoopRunsAfterEveryReportBeforeTheNextReportOrJob) {
  const std::vector<std::string> paths = listFiles(2, 2);
  // r: a progress report reaches the movie; y: the event loop runs (once or
  // more); j: a job starts.
  std::string trace;
  movie.beforeSet = [&](const std::string& path, const std::string&) {
    if (path == currFPV) trace += 'r';
  };
  desktop.onYield = [&](int) {
    if (trace.empty() || trace.back() != 'y') trace += 'y';
  };
  onJobStart = [&] { trace += 'j'; };
  driver.start();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), 'j'), 2) << trace;
  EXPECT_EQ(std::count(trace.begin(), trace.end(), 'r'), 6) << trace;  // 0, 50, 100 per file
  EXPECT_EQ(trace.find("rr"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("rj"), std::string::npos) << trace;
  EXPECT_TRUE(hasOutput(paths[0]));
  EXPECT_TRUE(hasOutput(paths[1]));
}

// Progress

TEST_F(BatchDriverTest, OverallProgressCountsFinishedItemsAndTheCurrentShare) {
  listFiles(4, 2);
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
  listFiles(3, 2);
  driver.start();
  EXPECT_EQ(valuesSetAt(overall)[1], "16.6666666666667");

  list.clear();
  movie.sets.clear();
  listFiles(1, 3);
  driver.start();
  EXPECT_EQ(valuesSetAt(overall), (std::vector<std::string>{"0", "33", "67", "100"}));
}

TEST_F(BatchDriverTest, FilesAddedDuringABatchJoinItAndTheOverallIsMeasuredAgainstThem) {
  listFiles(2, 2);
  const std::string late = folder.file("late.wav");
  bool added = false;
  desktop.onYield = [&](int) {
    if (!added && runs.size() == 1) {
      added = true;
      testing::writeToneWav(late, 44100, 2, framesPerBlock);
      panel.addDroppedFiles({late});
    }
  };
  driver.start();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[2], (std::pair<std::string, std::string>{late, ".mp3"}));
  // first report of item 1 against 2 items, its half against the grown list
  EXPECT_EQ(valuesSetAt(overall)[0], "0");
  EXPECT_EQ(valuesSetAt(overall)[1], "16.6666666666667");
  EXPECT_EQ(movie.lastSet(complete), "1");
  EXPECT_TRUE(hasOutput(late));
}

// Guards and cancelling

TEST_F(BatchDriverTest, StartDuringABatchAndCancelOutsideOneDoNothing) {
  listFiles(2, 2);
  driver.cancel();
  EXPECT_TRUE(movie.sets.empty());
  EXPECT_EQ(desktop.redraws, 0);

  desktop.onYield = [&](int) { driver.start(); };
  driver.start();
  EXPECT_EQ(runs.size(), 2u);
  EXPECT_EQ(valuesSetAt(complete).size(), 1u);
}

TEST_F(BatchDriverTest, ACancelAtAnyYieldBeforeTheFirstJobStartsNone) {
  // Every yield the batch makes before its first job, from a run that is not
  // cancelled.
  std::vector<int> beforeFirstJob;
  listFiles(2, 1);
  desktop.onYield = [&](int number) {
    if (runs.empty()) beforeFirstJob.push_back(number);
  };
  driver.start();
  ASSERT_FALSE(beforeFirstJob.empty());

  for (const int yield : beforeFirstJob) {
    SCOPED_TRACE(yield);
    list.clear();
    const std::vector<std::string> paths = listFiles(2, 1);
    runs.clear();
    movie.sets.clear();
    desktop.yields = 0;
    desktop.redraws = 0;
    desktop.onYield = [&](int number) {
      if (number == yield) driver.cancel();
    };
    driver.start();
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(hasOutput(paths[0]));
    EXPECT_TRUE(batch.isIdle);
    EXPECT_EQ(batch.convertIndex, 1);
    EXPECT_TRUE(barsHidden());
    EXPECT_EQ(desktop.redraws, 1);
    EXPECT_TRUE(valuesSetAt(complete).empty());
    EXPECT_EQ(movie.lastSet("_root.mainData.fileString"), paths[0] + "|" + paths[1]);
    // the cancel step reports 0 before it marks the program idle
    EXPECT_EQ(movie.lastSet(currFPV), "0");
  }
}

TEST_F(BatchDriverTest, CancelDuringTheLastChunkLetsTheFileFinish) {
  const std::vector<std::string> first = listFiles(2, 2);
  bool cancelled = false;
  desktop.onYield = [&](int) {
    if (!cancelled && movie.lastSet(currFPV) == "100") {
      cancelled = true;
      driver.cancel();
    }
  };
  driver.start();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(hasOutput(first[0]));
  EXPECT_FALSE(hasOutput(first[1]));
  EXPECT_EQ(batch.convertIndex, 2);
  EXPECT_TRUE(batch.isIdle);
  // the next step showed the bars and reported 0 before it saw the cancel
  EXPECT_TRUE(barsVisible());
  EXPECT_EQ(movie.lastSet(currFPV), "0");
  EXPECT_TRUE(valuesSetAt(complete).empty());

  // after the last item the step sets the completion instead
  list.clear();
  const std::vector<std::string> last = listFiles(1, 2);
  runs.clear();
  cancelled = false;
  driver.start();
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_TRUE(hasOutput(last[0]));
  EXPECT_EQ(movie.lastSet(complete), "1");
  EXPECT_TRUE(barsHidden());
}

TEST_F(BatchDriverTest, CancelInTheMiddleOfAFileStopsTheJobAndTheNextStartBeginsAtOne) {
  const std::vector<std::string> paths = listFiles(3, 4);
  bool cancelled = false;
  desktop.onYield = [&](int) {
    if (!cancelled && batch.convertIndex == 2 && movie.lastSet(currFPV) == "50") {
      cancelled = true;
      driver.cancel();
    }
  };
  driver.start();
  EXPECT_EQ(runs.size(), 2u);
  EXPECT_EQ(batch.convertIndex, 2);
  EXPECT_TRUE(batch.isIdle);
  EXPECT_TRUE(hasOutput(paths[0]));
  EXPECT_FALSE(hasOutput(paths[1]));
  desktop.onYield = nullptr;
  runs.clear();
  driver.start();
  EXPECT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].first, paths[0]);
  EXPECT_TRUE(hasOutput(paths[2]));
}

// Wherever the cancel lands (in a report's yields, in the job's, between two
// files), once it has returned the progress stays as it left it: the file at
// 0 and the batch at the finished files' share, the bars alike.
TEST_F(BatchDriverTest, NoProgressChangesAfterTheCancelHasReturned) {
  listFiles(2, 2);
  int yieldsOfARun = 0;
  desktop.onYield = [&](int number) { yieldsOfARun = number; };
  driver.start();
  ASSERT_GT(yieldsOfARun, 30);

  for (int at = 1; at <= yieldsOfARun; ++at) {
    SCOPED_TRACE("cancel at yield " + std::to_string(at));
    list.clear();
    listFiles(2, 2);
    movie.sets.clear();
    desktop.yields = 0;
    std::optional<std::size_t> setsAtReturn;
    std::string finishedShare;
    std::map<ProgressBar, float> barsAtReturn;
    desktop.onYield = [&](int number) {
      if (number != at || batch.isIdle) return;
      finishedShare = percentText((batch.convertIndex - 1) * 50.0);
      driver.cancel();
      setsAtReturn = movie.sets.size();
      barsAtReturn = desktop.barValue;
    };
    driver.start();
    if (!setsAtReturn) continue;  // the batch was over before this yield

    EXPECT_EQ(movie.lastSet(currFPV), "0");
    EXPECT_EQ(movie.lastSet(overall), finishedShare);
    for (std::size_t i = *setsAtReturn; i < movie.sets.size(); ++i) {
      EXPECT_NE(movie.sets[i].first, currFPV) << movie.sets[i].second;
      EXPECT_NE(movie.sets[i].first, overall) << movie.sets[i].second;
    }
    EXPECT_EQ(desktop.barValue, barsAtReturn);
    EXPECT_TRUE(batch.isIdle);
  }
}

TEST_F(BatchDriverTest, AStartAfterACancelWaitsUntilTheCancelledJobHasLetGo) {
  const std::vector<std::string> paths = listFiles(2, 4);
  bool restarted = false;
  desktop.onYield = [&](int) {
    if (!restarted && movie.lastSet(currFPV) == "50") {
      restarted = true;
      driver.cancel();
      driver.start();
      // nothing runs inside this yield: the cancelled job still holds its files
      EXPECT_EQ(runs.size(), 1u);
    }
  };
  driver.start();
  // the first file was cut short, then the whole list ran again from item 1
  EXPECT_EQ(runs, (Runs{{paths[0], ".mp3"}, {paths[0], ".mp3"}, {paths[1], ".mp3"}}));
  EXPECT_EQ(movie.lastSet(complete), "1");
  EXPECT_TRUE(batch.isIdle);
  EXPECT_TRUE(hasOutput(paths[0]));
  EXPECT_TRUE(hasOutput(paths[1]));
}

// Failing

TEST_F(BatchDriverTest, AFailingStepStallsTheBatchUntilCancel) {
  listFiles(3, 2);
  movie.beforeSet = [&](const std::string& path, const std::string& value) {
    if (path == currFPV && value == "0" && batch.convertIndex == 2)
      throw RunTimeError(error_number::invalidCall, "The movie refused the progress value");
  };
  driver.start();
  EXPECT_EQ(runs.size(), 1u);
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
  EXPECT_EQ(runs.size(), 1u);
  driver.cancel();
  EXPECT_TRUE(batch.isIdle);
  EXPECT_TRUE(barsHidden());
  driver.start();
  EXPECT_EQ(runs.size(), 4u);
}

TEST_F(BatchDriverTest, AListPastThe16BitPositionsCompletes) {
  // Sources that are missing: each job tells the user and the batch goes on.
  for (std::size_t i = 0; i < FileList::capacity; ++i) ASSERT_TRUE(list.append("x.wav"));
  driver.start();
  EXPECT_EQ(runs.size(), FileList::capacity);
  EXPECT_EQ(batch.convertIndex, 32768);
  EXPECT_EQ(movie.lastSet(complete), "1");
  EXPECT_TRUE(batch.isIdle);
}

}  // namespace
}  // namespace tonvale
