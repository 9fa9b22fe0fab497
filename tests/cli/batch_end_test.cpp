// How a batch ends and what the exit status says: failures and missing
// sources are told per file and the rest is converted; Ctrl-C cancels
// without leaving a partial file.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <regex>

#include "cli_fixture.h"

namespace tonvale::testing {
namespace {

using BatchEndTest = CliTest;

// Long enough that a conversion is well under way when the signal comes,
// written in slices so that the test needs little memory.
void writeLongWav(const std::string& path, int seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  const std::vector<float> second = musicLikeSamples(44100, 2, 44100);
  for (int i = 0; i < seconds; ++i) {
    sf_write_float(file, second.data(), static_cast<sf_count_t>(second.size()));
  }
  sf_close(file);
}

TEST_F(BatchEndTest, FailedAndMissingFilesAreToldAndTheOthersConverted) {
  writeShortWav("first.wav");
  writeTextFile(file("broken.mp3"), "this is no MPEG audio at all");
  writeShortWav("last.wav");

  const ProcessResult result = run({"-b", "128", "-r", "44100", file("first.wav"), file("gone.wav"),
                                    file("broken.mp3"), file("last.wav")});

  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("This file " + file("gone.wav") + " can't found "), std::string::npos)
      << result.err;
  EXPECT_TRUE(
      std::regex_search(result.err, std::regex("Erro No[0-9]+ occured.\n Error Description ")))
      << result.err;
  EXPECT_NE(result.err.find("2 of 4 file(s) converted, 1 failed, 1 missing"), std::string::npos)
      << result.err;
  EXPECT_EQ(workFiles(), (std::vector<std::string>{"broken.mp3", "first.mp3", "first.wav",
                                                   "last.mp3", "last.wav"}));
}

TEST_F(BatchEndTest, CtrlCCancelsAndLeavesNoPartialFile) {
  writeLongWav(file("long.wav"), 240);
  bool sent = false;
  // Lines mode reports each tenth of the file; once one past the start has
  // shown, the encoder is in the middle of the file.
  const std::regex underWay(R"(\[1/1\]\s+[1-8]0%)");

  const ProcessResult result =
      run({"-b", "128", "-r", "44100", file("long.wav")}, [&](const std::string& err, int child) {
        if (!sent && std::regex_search(err, underWay)) {
          ::kill(child, SIGINT);
          sent = true;
        }
      });

  ASSERT_TRUE(sent) << result.err;
  EXPECT_EQ(result.status, 128 + SIGINT) << result.err;
  EXPECT_NE(result.err.find("cancelled"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("file(s) converted"), std::string::npos) << result.err;
  EXPECT_EQ(workFiles(), std::vector<std::string>{"long.wav"});
}

}  // namespace
}  // namespace tonvale::testing
