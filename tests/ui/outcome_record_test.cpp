// Each file's outcome of the last batch, as the movie and any other listener
// are told: one batch meets every kind of ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "kestra/platform/batch_events.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/window_fixture.h"

namespace tonvale {
namespace {

using testing::TemporaryFolder;
using testing::WindowTest;

// Records each BatchEvents call as a short text, so the order of calls can be compared as a single
// list.
struct RecordingListener : BatchEvents {
  std::vector<std::string> events;
  void batchStarted() override { events.emplace_back("started"); }
  void fileFinished(std::size_t position, const FileOutcome& outcome) override {
    events.push_back(std::to_string(position) + " " + std::string(outcomeKindText(outcome.kind)));
  }
  void batchEnded(BatchEnd end) override {
    // Any BatchEnd other than cancelled is recorded as a plain "ended".
    events.emplace_back(end == BatchEnd::cancelled ? "ended cancelled" : "ended");
  }
};

class OutcomeRecordTest : public WindowTest {
 protected:
  TemporaryFolder folder;
  RecordingListener listener;

  void SetUp() override {
    WindowTest::SetUp();
    // The listener is attached after the fixture's SetUp has built the window.
    window.addBatchListener(listener);
  }

  // Names are taken relative to the temporary folder and added straight to the file list, without
  // the open dialog.
  void list(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const auto& name : names) paths.push_back(folder.file(name));
    window.files().addFilesToList(paths);
  }
};

struct ExpectedOutcome {
  const char* name;
  OutcomeKind kind;
  const char* detailStart;  // how the sentence shown for it begins
};

TEST_F(OutcomeRecordTest, EveryKindOfEndingIsRecordedShownAndCounted) {
  // 4410 frames are a tenth of a second at 44100 Hz.
  testing::writeToneWav(folder.file("good.wav"), 44100, 2, 4410);
  testing::writeTextFile(folder.file("text.mp3"), "a letter, not audio");
  testing::writeToneWav(folder.file("kept.wav"), 44100, 2, 4410);
  testing::writeTextFile(folder.file("kept.mp3"), "an older encoding");
  // Four seconds long, so the batch is still busy with this file when the yield hook can fire.
  testing::writeToneWav(folder.file("long.wav"), 44100, 2, 44100 * 4);
  testing::writeToneWav(folder.file("after.wav"), 44100, 2, 4410);
  // gone.wav is listed but never written, which gives the missing outcome.
  list({"good.wav", "text.mp3", "gone.wav", "kept.wav", "long.wav", "after.wav"});
  // The answers go to the batch's message boxes in the order they appear.
  desktop.messageAnswers = {MessageAnswer::ok, MessageAnswer::ok, MessageAnswer::no};

  // Cancel once the long file is under way.
  bool cancelled = false;
  // Runs at every yield. It raises cancel only once, only while row 5 (long.wav, counted from 1)
  // converts, and only after a nonzero percent was written, so the cancel lands mid-file.
  desktop.onYield = [&](int) {
    if (cancelled || window.batchState().convertIndex != 5) return;
    const std::string percent = movie.lastSet("_root._root.currFPV");
    if (percent.empty() || percent == "0") return;
    cancelled = true;
    raise("cancel");
  };
  raise("startconversion");
  // Without this, the checks below could pass on a batch that was never cancelled.
  ASSERT_TRUE(cancelled);

  const ExpectedOutcome expected[] = {
      {"good.wav", OutcomeKind::converted, "Converted to "},
      {"text.mp3", OutcomeKind::failed, "Erro No"},
      {"gone.wav", OutcomeKind::missing, "This file "},
      {"kept.wav", OutcomeKind::kept, ""},
      {"long.wav", OutcomeKind::cancelled, "Cancelled"},
      {"after.wav", OutcomeKind::notReached, "Not converted"},
  };
  ASSERT_EQ(window.fileList().count(), std::size(expected));
  std::string kinds;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    const FileOutcome& outcome = window.fileList().outcome(i + 1);
    EXPECT_EQ(outcome.kind, expected[i].kind);
    EXPECT_EQ(outcome.source, folder.file(expected[i].name));
    kinds += (i == 0 ? "" : "|") + std::string(outcomeKindText(expected[i].kind));
  }
  // A kept row names the existing MP3 as its output.
  EXPECT_EQ(window.fileList().outcome(4).output, folder.file("kept.mp3"));
  EXPECT_EQ(desktop.messages[0].text.substr(0, 7), "Erro No") << "the message boxes stay";
  // The failed row's error is the exact text of the first message box.
  EXPECT_EQ(window.fileList().outcome(2).error, desktop.messages[0].text)
      << "a failed file keeps the message the user was shown";

  // fileStatus holds the kinds, in row order, joined by '|'.
  EXPECT_EQ(movie.lastSet("_root.mainData.fileStatus"), kinds);
  EXPECT_EQ(movie.lastSet("_root.mainData.outcomeSummary"),
            "1 converted, 1 failed, 1 kept, 1 missing, 1 cancelled, 1 not reached");
  std::vector<std::string> details;
  const std::string sent = movie.lastSet("_root.mainData.fileStatusText");
  // Splits on '|'. The last piece runs from the final bar to the end, because npos minus start
  // reaches past the end.
  for (std::size_t start = 0;;) {
    const std::size_t bar = sent.find('|', start);
    details.push_back(sent.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  ASSERT_EQ(details.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_TRUE(details[i].starts_with(expected[i].detailStart)) << details[i];
  EXPECT_EQ(details[3],
            folder.file("kept.mp3") + " already exists and was kept; nothing was written");
  // The detail for the failed row contains no carriage return.
  EXPECT_EQ(details[1].find('\r'), std::string::npos) << "the movie gets plain line breaks";

  // Row 6 never gets a fileFinished call: a file not reached is not announced, and the batch ends
  // as cancelled.
  EXPECT_EQ(listener.events,
            (std::vector<std::string>{"started", "1 converted", "2 failed", "3 missing", "4 kept",
                                      "5 cancelled", "ended cancelled"}));
}

TEST_F(OutcomeRecordTest, TheMovieHearsEachFileAsItEndsAndTheSummaryBeforeTheBatchIsComplete) {
  testing::writeToneWav(folder.file("a.wav"), 44100, 2, 4410);
  list({"a.wav", "gone.wav"});
  movie.sets.clear();
  raise("startconversion");

  std::vector<std::string> statuses;
  std::size_t summaryAt = 0;
  std::size_t completeAt = 0;
  for (std::size_t i = 0; i < movie.sets.size(); ++i) {
    if (movie.sets[i].first == "_root.mainData.fileStatus")
      statuses.push_back(movie.sets[i].second);
    if (movie.sets[i].first == "_root.mainData.outcomeSummary") summaryAt = i;
    if (movie.sets[i].first == "_root.conversionComplete") completeAt = i;
  }
  // The first entry "|" stands for two rows with no outcome yet; each file then fills its slot,
  // and the final list is sent once more.
  EXPECT_EQ(statuses, (std::vector<std::string>{"|", "converted|", "converted|missing",
                                                "converted|missing"}));
  // The summary is written before the completion flag.
  EXPECT_LT(summaryAt, completeAt);
  EXPECT_EQ(movie.lastSet("_root.mainData.outcomeSummary"), "1 converted, 1 missing");

  // A file added after the batch has no outcome; the others keep theirs
  // through a removal, and a new batch forgets them.
  testing::writeToneWav(folder.file("b.wav"), 44100, 2, 4410);
  list({"b.wav"});
  // The added b.wav has no outcome yet, which leaves an empty entry after the last bar.
  EXPECT_EQ(movie.lastSet("_root.mainData.fileStatus"), "converted|missing|");
  movie.movieWrites("_root.currItem", "0");
  // Row 0, a.wav, is removed; the remaining row keeps its missing outcome, and the summary is
  // recounted.
  raise("removefile");
  EXPECT_EQ(movie.lastSet("_root.mainData.fileStatus"), "missing|");
  EXPECT_EQ(movie.lastSet("_root.mainData.outcomeSummary"), "1 missing");
}

TEST_F(OutcomeRecordTest, AStepThatFailsOutsideAJobMarksItsFileFailedAndTheRestNotReached) {
  testing::writeToneWav(folder.file("a.wav"), 44100, 2, 4410);
  testing::writeToneWav(folder.file("b.wav"), 44100, 2, 4410);
  list({"a.wav", "b.wav"});
  // Throws only when the first file's progress is reset to "0", a step taken outside the
  // conversion job itself.
  movie.beforeSet = [&](const std::string& path, const std::string& value) {
    if (path == "_root._root.currFPV" && value == "0" && window.batchState().convertIndex == 1)
      throw RunTimeError(5, "the movie refused the progress");
  };
  raise("startconversion");
  // The hook is cleared so that later writes are not affected.
  movie.beforeSet = nullptr;
  EXPECT_EQ(window.fileList().outcome(1).kind, OutcomeKind::failed);
  EXPECT_NE(window.fileList().outcome(1).error.find("the movie refused the progress"),
            std::string::npos);
  // After the failure the remaining row is marked not reached rather than converted.
  EXPECT_EQ(window.fileList().outcome(2).kind, OutcomeKind::notReached);
}

}  // namespace
}  // namespace tonvale
