// The terminal front end's own pieces that the process tests cannot pin down
// easily: preset names, the tables as the core has them, the
// plain progress lines and the time left.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "cli/mp3_choices.h"
#include "cli/progress_renderer.h"

namespace tonvale::cli {
namespace {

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

// A report of the file at `position` of `count` files, the batch counted in
// files.
BatchProgress report(std::size_t position, std::size_t count, double file) {
  return {position, count, file, (static_cast<double>(position - 1) + file) / count, {}};
}

TEST(ProgressRendererTest, LinesShowEachTenthOfAFileOnce) {
  std::ostringstream out;
  ProgressRenderer renderer(out, ProgressStyle::lines, 80);
  for (const double share : {0.0, 0.04, 0.10, 0.12, 0.55, 1.0})
    renderer.progress(report(1, 2, share), "/music/a.wav");
  renderer.progress(report(2, 2, 0), "/music/b.mp3");
  renderer.progress(report(2, 2, 0), "/music/b.mp3");

  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
  EXPECT_NE(text.find("[1/2]  55%"), std::string::npos) << text;
  EXPECT_NE(text.find("[2/2]   0% (all 50%"), std::string::npos) << text;
  EXPECT_NE(text.find("/music/b.mp3"), std::string::npos) << text;
}

// Two files side by side: a log follows both, each from its start, with
// the batch's share of the audio.
TEST(ProgressRendererTest, LinesFollowEveryFileRunningSideBySide) {
  std::ostringstream out;
  std::chrono::steady_clock::time_point now{};
  ProgressRenderer renderer(out, ProgressStyle::lines, 80, [&] { return now; });
  const auto pathAt = [](std::size_t position) {
    return std::string("/music/") + static_cast<char>('a' + position - 1) + ".wav";
  };
  renderer.progress({1, 3, 0.2, 0.1, {0.2, 0.0, -1}}, pathAt);
  renderer.progress({1, 3, 0.25, 0.15, {0.25, 0.05, -1}}, pathAt);
  now += std::chrono::seconds(6);
  renderer.progress({2, 3, 0.5, 0.6, {-1, 0.5, 0.0}}, pathAt);

  const std::string text = out.str();
  EXPECT_EQ(text,
            "[1/3]  20% (all 10%, ETA --:--) /music/a.wav\n"
            "[2/3]   0% (all 10%, ETA --:--) /music/b.wav\n"
            "[2/3]  50% (all 60%, ETA 0:04) /music/b.wav\n"
            "[3/3]   0% (all 60%, ETA 0:04) /music/c.wav\n");
}

TEST(ProgressRendererTest, NothingWhenQuietOrAboutNoFile) {
  std::ostringstream out;
  ProgressRenderer quiet(out, ProgressStyle::none, 80);
  quiet.progress(report(1, 1, 0.5), "a");
  ProgressRenderer idle(out, ProgressStyle::bar, 80);
  idle.progress({0, 1, 0.5, 0.5, {}}, "");
  EXPECT_EQ(out.str(), "");
}

TEST(ProgressRendererTest, TheBarRedrawsInPlaceAndClearsForMessages) {
  std::ostringstream out;
  ProgressRenderer bar(out, ProgressStyle::bar, 80);
  bar.progress({1, 1, 0.25, 0.255, {}}, "/m/a.wav");
  bar.clearLine();
  const std::string text = out.str();
  EXPECT_NE(text.find("[######..................]  25%  1/1  all  26%"), std::string::npos) << text;
  EXPECT_NE(text.find("a.wav"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\x1b[K");
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

// Nine seconds of audio, then one: once the first file is done, nine tenths
// of the work are, whatever the count of files says.
TEST(ProgressRendererTest, TheTimeLeftFollowsTheAudioNotTheCountOfFiles) {
  using namespace std::chrono_literals;
  std::ostringstream out;
  std::chrono::steady_clock::time_point now{};
  ProgressRenderer renderer(out, ProgressStyle::lines, 80, [&] { return now; });
  renderer.setAudioLengths({9.0, 1.0});
  renderer.progress(report(1, 2, 0), "/music/long.wav");
  now += 4500ms;
  renderer.progress(report(1, 2, 0.5), "/music/long.wav");
  now += 4500ms;
  renderer.progress(report(2, 2, 0), "/music/short.wav");

  const std::string text = out.str();
  EXPECT_NE(text.find("[1/2]   0% (all 0%, ETA --:--)"), std::string::npos) << text;
  // 4.5 s for 4.5 s of audio: 5.5 s left, not the 13.5 s the files' share
  // (a quarter) would give.
  EXPECT_NE(text.find("[1/2]  50% (all 25%, ETA 0:06)"), std::string::npos) << text;
  EXPECT_NE(text.find("[2/2]   0% (all 50%, ETA 0:01)"), std::string::npos) << text;
}

TEST(ProgressRendererTest, WithoutAudioLengthsTheTimeLeftFollowsTheFiles) {
  std::ostringstream out;
  std::chrono::steady_clock::time_point now{};
  ProgressRenderer renderer(out, ProgressStyle::lines, 80, [&] { return now; });
  renderer.setAudioLengths({0.0, 0.0});  // neither could be read
  renderer.progress(report(1, 2, 0), "/music/a.wav");
  now += std::chrono::seconds(10);
  renderer.progress(report(2, 2, 0), "/music/b.wav");
  EXPECT_NE(out.str().find("[2/2]   0% (all 50%, ETA 0:10)"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace tonvale::cli
