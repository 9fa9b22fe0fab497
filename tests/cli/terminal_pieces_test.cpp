// The terminal front end's own pieces that the process tests cannot pin down
// easily: variable paths, preset names, the tables as the core has them, and
// the plain progress lines.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/mp3_choices.h"
#include "cli/progress_renderer.h"
#include "cli/terminal_player.h"

namespace tonvale::cli {
namespace {

TEST(TerminalPlayerTest, RootSegmentsInsideAPathNameTheRoot) {
  TerminalPlayer player;
  player.setVariable("_root._root.currFPV", "42");
  EXPECT_EQ(player.getVariable("_root.currFPV"), "42");
  player.setVariable("_root.mainData._root.x", "1");
  EXPECT_EQ(player.getVariable("_root.x"), "1");
  EXPECT_EQ(player.getVariable("_root.mainData.x"), "");
  // The rule itself is the platform's, tested there with its table.
  player.setVariable("mainData.x", "2");
  EXPECT_EQ(player.getVariable("_root.mainData.x"), "2");
}

TEST(Mp3ChoicesTest, PresetsByNameOrNumber) {
  EXPECT_EQ(presetNumberFor("CBR 128"), 18);
  EXPECT_EQ(presetNumberFor("cbr-128"), 18);
  EXPECT_EQ(presetNumberFor("standard"), 2);
  EXPECT_EQ(presetNumberFor("21"), 21);
  EXPECT_EQ(presetNumberFor("custom"), 0);
  EXPECT_EQ(presetNumberFor("22"), std::nullopt);
  EXPECT_EQ(presetNumberFor("2x"), std::nullopt);
  EXPECT_EQ(presetNumberFor(""), std::nullopt);
}

TEST(Mp3ChoicesTest, TablesAreTheCoresWithTheirIndexes) {
  EXPECT_EQ(allowedValuesText(bitrateChoices()),
            "8, 16, 24, 32, 48, 56, 64, 96, 112, 128, 160, 192, 224, 256, 320");
  EXPECT_EQ(indexOf(bitrateChoices(), 112), 8);
  EXPECT_EQ(indexOf(samplingFrequencyChoices(), 8000), 0);
  EXPECT_EQ(indexOf(samplingFrequencyChoices(), 44100), 7);
  EXPECT_EQ(indexOf(samplingFrequencyChoices(), 44000), std::nullopt);
}

TEST(ProgressRendererTest, LinesShowEachTenthOfAFileOnce) {
  std::ostringstream out;
  FileInProgress current{1, 2, "/music/a.wav"};
  ProgressRenderer renderer(
      out, ProgressStyle::lines, [&] { return current; }, 80);
  for (const char* percent : {"0", "4", "10", "12", "55", "100"}) renderer.fileProgress(percent);
  current = {2, 2, "/music/b.mp3"};
  renderer.overallProgress("50");
  renderer.fileProgress("0");
  renderer.fileProgress("0");

  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
  EXPECT_NE(text.find("[1/2]  55%"), std::string::npos) << text;
  EXPECT_NE(text.find("[2/2]   0% (all 50%"), std::string::npos) << text;
  EXPECT_NE(text.find("/music/b.mp3"), std::string::npos) << text;
}

TEST(ProgressRendererTest, NothingWhenQuietOrBetweenBatches) {
  std::ostringstream out;
  ProgressRenderer quiet(
      out, ProgressStyle::none,
      [] {
        return FileInProgress{1, 1, "a"};
      },
      80);
  quiet.fileProgress("50");
  ProgressRenderer idle(
      out, ProgressStyle::bar, [] { return std::optional<FileInProgress>(); }, 80);
  idle.fileProgress("50");
  EXPECT_EQ(out.str(), "");
}

TEST(ProgressRendererTest, TheBarRedrawsInPlaceAndClearsForMessages) {
  std::ostringstream out;
  ProgressRenderer bar(
      out, ProgressStyle::bar,
      [] {
        return FileInProgress{1, 1, "/m/a.wav"};
      },
      80);
  bar.overallProgress("25,5");
  bar.fileProgress("25");
  bar.clearLine();
  const std::string text = out.str();
  EXPECT_NE(text.find("[######..................]  25%  1/1  all  26%"), std::string::npos) << text;
  EXPECT_NE(text.find("a.wav"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\x1b[K");
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tonvale::cli
