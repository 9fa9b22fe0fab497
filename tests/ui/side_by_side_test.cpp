// Batches whose files run side by side: what the person sees stays in list
// order and true, a cancel stops every running file, and every running row
// has its own progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kestra/platform/file_outcome.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/parallelism_scope.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/window_fixture.h"

namespace tonvale {
namespace {

using testing::TemporaryFolder;
using testing::WindowTest;

constexpr const char* filePercents = "_root.mainData.filePercents";

std::vector<std::string> entriesOf(const std::string& text) {
  std::vector<std::string> entries(1);
  for (const char c : text) {
    if (c == '|') {
      entries.emplace_back();
    } else {
      entries.back() += c;
    }
  }
  return entries;
}

std::size_t runningIn(const std::string& text) {
  const auto entries = entriesOf(text);
  return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(),
                                                [](const std::string& e) { return !e.empty(); }));
}

std::set<std::string> filesIn(const TemporaryFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.insert(entry.path().filename().string());
  return names;
}

class SideBySideTest : public WindowTest {
 protected:
  // Three workers: three files at once.
  testing::ParallelismScope three{{3, 384, {}}};
  TemporaryFolder folder;

  void listFiles(const std::vector<std::string>& names) {
    std::string text = folder.path().string();
    for (const auto& name : names) text += '\0' + name;
    desktop.openDialogAnswers = {text};
    raise("addfile");
  }

  [[nodiscard]] std::vector<OutcomeKind> kinds() {
    std::vector<OutcomeKind> result;
    for (std::size_t position = 1; position <= window.fileList().count(); ++position)
      result.push_back(window.fileList().outcome(position).kind);
    return result;
  }
};

TEST_F(SideBySideTest, MessagesQuestionsAndOutcomesComeInListOrder) {
  testing::writeToneWav(folder.file("a.wav"), 44100, 2, 6 * 44100);
  testing::writeToneWav(folder.file("b.wav"), 44100, 2, 44100);
  testing::writeTextFile(folder.file("c.wav"), "no RIFF header in here, only text");
  testing::writeToneWav(folder.file("d.wav"), 44100, 1, 2 * 44100);
  testing::writeTextFile(folder.file("d.mp3"), "an older encoding the user keeps");
  testing::writeToneWav(folder.file("e.wav"), 22050, 2, 22050);
  testing::writeThroughAudioFile(folder.file("f.mp3"), 44100, 2,
                                 testing::musicLikeSamples(44100, 2, 3 * 44100));
  listFiles({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.mp3"});
  std::filesystem::remove(folder.file("b.wav"));
  desktop.messageAnswers = {MessageAnswer::ok, MessageAnswer::ok, MessageAnswer::no};
  raise("startconversion");

  EXPECT_EQ(kinds(), (std::vector<OutcomeKind>{OutcomeKind::converted, OutcomeKind::missing,
                                               OutcomeKind::failed, OutcomeKind::kept,
                                               OutcomeKind::converted, OutcomeKind::converted}));
  // Each file's message or question, in the order of the list.
  ASSERT_EQ(desktop.messages.size(), 3u);
  EXPECT_EQ(desktop.messages[0].text, "This file " + folder.file("b.wav") + " can't found ");
  EXPECT_NE(desktop.messages[1].text.find(folder.file("c.wav")), std::string::npos);
  EXPECT_EQ(desktop.messages[1].icon, MessageIcon::error);
  EXPECT_EQ(desktop.messages[2].text,
            "This file " + folder.file("d.mp3") + " exits. Do you want to overwrite it ?");
  EXPECT_EQ(testing::readFileBytes(folder.file("d.mp3")), "an older encoding the user keeps");
  EXPECT_EQ(window.fileList().outcome(3).error.find(folder.file("c.wav")) != std::string::npos,
            true);

  // Every output that counts as converted holds the whole source.
  EXPECT_NEAR(static_cast<double>(testing::readAllFrames(folder.file("a.mp3")).frames()),
              6.0 * 44100, 1152.0);
  EXPECT_NEAR(static_cast<double>(testing::readAllFrames(folder.file("e.mp3")).frames()), 22050.0,
              1152.0);
  EXPECT_EQ(testing::readAllFrames(folder.file("f.wav")).frames(), 3 * 44100);
  EXPECT_EQ(filesIn(folder), (std::set<std::string>{"a.wav", "a.mp3", "c.wav", "d.wav", "d.mp3",
                                                    "e.wav", "e.mp3", "f.mp3", "f.wav"}));
  EXPECT_EQ(valuesSetAt("_root.conversionComplete"), (std::vector<std::string>{"1"}));
  EXPECT_TRUE(window.batchState().isIdle);
  EXPECT_FALSE(desktop.barVisible[ProgressBar::proAll]);
}

// Converting a folder again: each file's overwrite question comes in list
// order while the file before it still converts, not after it.
TEST_F(SideBySideTest, OverwriteQuestionsComeWhileEarlierFilesGoOn) {
  testing::writeToneWav(folder.file("a.wav"), 44100, 2, 40 * 44100);
  for (const char* name : {"b", "c"}) {
    testing::writeToneWav(folder.file(std::string(name) + ".wav"), 44100, 2, 44100);
    testing::writeTextFile(folder.file(std::string(name) + ".mp3"), "last year's encoding");
  }
  listFiles({"a.wav", "b.wav", "c.wav"});
  desktop.messageAnswers = {MessageAnswer::yes, MessageAnswer::yes};
  std::vector<OutcomeKind> firstFileWhenAsked;
  desktop.onMessage = [&](const testing::ShownMessage&) {
    firstFileWhenAsked.push_back(window.fileList().outcome(1).kind);
  };
  raise("startconversion");

  EXPECT_EQ(kinds(), (std::vector<OutcomeKind>{OutcomeKind::converted, OutcomeKind::converted,
                                               OutcomeKind::converted}));
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[0].text,
            "This file " + folder.file("b.mp3") + " exits. Do you want to overwrite it ?");
  EXPECT_EQ(desktop.messages[1].text,
            "This file " + folder.file("c.mp3") + " exits. Do you want to overwrite it ?");
  EXPECT_EQ(firstFileWhenAsked, (std::vector<OutcomeKind>{OutcomeKind::none, OutcomeKind::none}));
  for (const char* name : {"b.mp3", "c.mp3"})
    EXPECT_NEAR(static_cast<double>(testing::readAllFrames(folder.file(name)).frames()), 44100.0,
                1152.0)
        << name;
}

TEST_F(SideBySideTest, CancelStopsEveryRunningFileAndWritesNothing) {
  for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
    testing::writeToneWav(folder.file(name), 44100, 2, 40 * 44100);
  const std::string before = testing::readFileBytes(folder.file("a.wav"));
  listFiles({"a.wav", "b.wav", "c.wav", "d.wav"});
  std::size_t mostRunning = 0;
  desktop.onWaitingYield = [&](int) {
    const std::string rows = movie.lastSet(filePercents);
    mostRunning = std::max(mostRunning, runningIn(rows));
    const auto entries = entriesOf(rows);
    // Once the first three files have each done some of their work.
    if (entries.size() == 4 &&
        std::all_of(entries.begin(), entries.begin() + 3,
                    [](const std::string& e) { return e != "" && e != "0"; }))
      if (!window.batchState().isIdle) raise("cancel");
  };
  raise("startconversion");

  EXPECT_EQ(mostRunning, 3u);
  EXPECT_EQ(kinds(), (std::vector<OutcomeKind>{OutcomeKind::cancelled, OutcomeKind::cancelled,
                                               OutcomeKind::cancelled, OutcomeKind::notReached}));
  // Nothing half-written, not even a temporary file, and the sources as they were.
  EXPECT_EQ(filesIn(folder), (std::set<std::string>{"a.wav", "b.wav", "c.wav", "d.wav"}));
  EXPECT_EQ(testing::readFileBytes(folder.file("a.wav")), before);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(valuesSetAt("_root.conversionComplete").empty());
  EXPECT_EQ(movie.lastSet(filePercents), "");
}

// A question holds only its own file: while it waits, the files below it
// convert to their end; their outcomes follow once it has its answer.
TEST_F(SideBySideTest, FilesBelowAQuestionConvertWhileItWaits) {
  testing::writeToneWav(folder.file("a.wav"), 44100, 2, 44100);
  testing::writeToneWav(folder.file("q.wav"), 44100, 2, 44100);
  testing::writeTextFile(folder.file("q.mp3"), "last year's encoding");
  for (const char* name : {"s1.wav", "s2.wav", "s3.wav"})
    testing::writeToneWav(folder.file(name), 44100, 2, 2 * 44100);
  listFiles({"a.wav", "q.wav", "s1.wav", "s2.wav", "s3.wav"});
  const auto belowWritten = [&] {
    return std::filesystem::exists(folder.file("s1.mp3")) &&
           std::filesystem::exists(folder.file("s2.mp3")) &&
           std::filesystem::exists(folder.file("s3.mp3"));
  };
  desktop.answerWhen = belowWritten;
  bool writtenWhenAnswered = false;
  std::vector<OutcomeKind> belowWhenAnswered;
  desktop.onMessage = [&](const testing::ShownMessage&) {
    writtenWhenAnswered = belowWritten();
    belowWhenAnswered = kinds();
  };
  desktop.messageAnswers = {MessageAnswer::yes};
  raise("startconversion");

  EXPECT_TRUE(writtenWhenAnswered) << "the files below waited for the answer";
  // Their outcomes wait for their turn in list order, after the question's.
  ASSERT_EQ(belowWhenAnswered.size(), 5u);
  EXPECT_EQ(std::vector<OutcomeKind>(belowWhenAnswered.begin() + 1, belowWhenAnswered.end()),
            std::vector<OutcomeKind>(4, OutcomeKind::none));
  EXPECT_EQ(kinds(), std::vector<OutcomeKind>(5, OutcomeKind::converted));
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text,
            "This file " + folder.file("q.mp3") + " exits. Do you want to overwrite it ?");
  EXPECT_NEAR(static_cast<double>(testing::readAllFrames(folder.file("q.mp3")).frames()), 44100.0,
              1152.0);
}

// A cancel leaves the batch bar at the finished files' share of the audio,
// and the bar never goes back while files join the running batch.
TEST_F(SideBySideTest, CancelLeavesTheFinishedAudioAndTheBarNeverGoesBack) {
  testing::writeToneWav(folder.file("short.wav"), 44100, 2, 2 * 44100);
  testing::writeToneWav(folder.file("long1.wav"), 44100, 2, 60 * 44100);
  testing::writeToneWav(folder.file("long2.wav"), 44100, 2, 60 * 44100);
  testing::writeToneWav(folder.file("joins.wav"), 44100, 2, 60 * 44100);
  listFiles({"short.wav", "long1.wav", "long2.wav"});
  std::vector<double> shares;
  bool joined = false;
  desktop.onWaitingYield = [&](int) {
    // The bar while the batch runs; the cancel's report comes after.
    const std::string overall = movie.lastSet("_root.overAllProgValue");
    if (!overall.empty() && !window.batchState().isIdle) shares.push_back(std::stod(overall));
    if (window.fileList().outcome(1).kind == OutcomeKind::none) return;
    if (!joined) {
      // A later start hands a file over while the batch runs.
      joined = true;
      window.files().addHandedFiles({folder.file("joins.wav")});
    } else if (!window.batchState().isIdle && shares.size() > 20) {
      raise("cancel");
    }
  };
  raise("startconversion");

  ASSERT_TRUE(joined);
  for (std::size_t i = 1; i < shares.size(); ++i)
    EXPECT_GE(shares[i], shares[i - 1]) << "report " << i;
  // 2 seconds were finished when the batch was cancelled, of the 122 listed
  // at the start and the file that joined, which weighs as much as they do
  // on average until the batch measures it.
  EXPECT_EQ(window.fileList().outcome(1).kind, OutcomeKind::converted);
  EXPECT_NEAR(std::stod(movie.lastSet("_root.overAllProgValue")), 100.0 * 2 / (122 + 122 / 3.0),
              0.05);
  EXPECT_EQ(movie.lastSet("_root._root.currFPV"), "0");
}

// ReplayGain's album mode: the first file of a folder to start measures
// the whole folder while the others wait for it; every file then carries
// the same album gain.
TEST_F(SideBySideTest, TheFilesOfAFolderShareOneAlbumGain) {
  settings.mp3ReplayGain = "album";
  const std::vector<std::pair<const char*, double>> files{
      {"a.wav", 0.1}, {"b.wav", 0.5}, {"c.wav", 1.0}, {"d.wav", 0.25}};
  for (const auto& [name, gain] : files) {
    std::vector<float> samples = testing::musicLikeSamples(44100, 2, 3 * 44100);
    for (float& sample : samples) sample *= static_cast<float>(gain);
    testing::writeWav(folder.file(name), 44100, 2, samples);
  }
  listFiles({"a.wav", "b.wav", "c.wav", "d.wav"});
  raise("startconversion");

  ASSERT_EQ(kinds(), std::vector<OutcomeKind>(4, OutcomeKind::converted));
  std::set<std::string> albumGains;
  std::set<std::string> trackGains;
  for (std::size_t position = 1; position <= 4; ++position) {
    const std::string& figures = window.fileList().outcome(position).loudness;
    const std::size_t album = figures.find(", album gain ");
    const std::size_t track = figures.find(", track gain ");
    ASSERT_NE(album, std::string::npos) << figures;
    ASSERT_NE(track, std::string::npos) << figures;
    albumGains.insert(figures.substr(album));
    trackGains.insert(figures.substr(track, album - track));
  }
  EXPECT_EQ(albumGains.size(), 1u);
  EXPECT_EQ(trackGains.size(), 4u);
}

TEST_F(SideBySideTest, ACancelWhileAnAlbumIsMeasuredStopsEveryFileOfIt) {
  settings.mp3ReplayGain = "album";
  for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
    testing::writeToneWav(folder.file(name), 44100, 2, 20 * 44100);
  listFiles({"a.wav", "b.wav", "c.wav", "d.wav"});
  bool cancelled = false;
  desktop.onWaitingYield = [&](int) {
    const std::string rows = movie.lastSet(filePercents);
    const auto entries = entriesOf(rows);
    // One of the three running files is measuring the album (whichever came
    // first); the two beside it wait for it and have done nothing yet.
    if (cancelled || entries.size() != 4) return;
    const auto waiting = std::count(entries.begin(), entries.begin() + 3, "0");
    const auto measuring =
        std::count_if(entries.begin(), entries.begin() + 3,
                      [](const std::string& e) { return !e.empty() && e != "0" && e != "100"; });
    if (waiting != 2 || measuring != 1) return;
    cancelled = true;
    raise("cancel");
  };
  raise("startconversion");

  ASSERT_TRUE(cancelled);
  EXPECT_EQ(kinds(), (std::vector<OutcomeKind>{OutcomeKind::cancelled, OutcomeKind::cancelled,
                                               OutcomeKind::cancelled, OutcomeKind::notReached}));
  EXPECT_EQ(filesIn(folder), (std::set<std::string>{"a.wav", "b.wav", "c.wav", "d.wav"}));
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(SideBySideTest, EveryRunningFileHasItsOwnProgressInListOrder) {
  for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
    testing::writeToneWav(folder.file(name), 44100, 2, 15 * 44100);
  listFiles({"a.wav", "b.wav", "c.wav", "d.wav"});
  // What the movie holds each time the current file's percent is set.
  std::vector<std::pair<std::string, std::string>> seen;  // rows, current file
  movie.beforeSet = [&](const std::string& path, const std::string& value) {
    if (path == "_root._root.currFPV") seen.emplace_back(movie.lastSet(filePercents), value);
  };
  raise("startconversion");
  movie.beforeSet = {};

  ASSERT_EQ(kinds(), std::vector<OutcomeKind>(4, OutcomeKind::converted));
  const std::vector<std::string> sent = valuesSetAt(filePercents);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "");  // the rows show no progress once the batch ended
  std::size_t mostRunning = 0;
  std::size_t mostUnfinished = 0;
  std::vector<int> highest(4, 0);
  for (const std::string& rows : sent) {
    if (rows.empty()) continue;
    const auto entries = entriesOf(rows);
    ASSERT_EQ(entries.size(), 4u) << rows;
    mostRunning = std::max(mostRunning, runningIn(rows));
    mostUnfinished =
        std::max(mostUnfinished, runningIn(rows) - static_cast<std::size_t>(std::count(
                                                       entries.begin(), entries.end(), "100")));
    for (std::size_t i = 0; i < 4; ++i) {
      if (entries[i].empty()) continue;
      const int percent = std::stoi(entries[i]);
      EXPECT_GE(percent, highest[i]) << "file " << i + 1 << " went back: " << rows;
      highest[i] = percent;
    }
  }
  // A file whose work is done shows 100 until its outcome's turn comes; no
  // more files than the three workers are ever at work.
  EXPECT_GE(mostRunning, 3u);
  EXPECT_LE(mostUnfinished, 3u);
  // The current file's percent is the first running row's.
  for (const auto& [rows, current] : seen) {
    if (rows.empty()) continue;
    const auto entries = entriesOf(rows);
    const auto first = std::find_if(entries.begin(), entries.end(),
                                    [](const std::string& e) { return !e.empty(); });
    if (first != entries.end()) {
      EXPECT_EQ(*first, current) << rows;
    }
  }
  // The batch bar ends full.
  const std::vector<std::string> overall = valuesSetAt("_root.overAllProgValue");
  ASSERT_FALSE(overall.empty());
  EXPECT_EQ(overall.back(), "100");
}

}  // namespace
}  // namespace tonvale
