// kestra-cli against inputs and runs that once hung it, cut a file short in
// silence or replaced an output behind the user's back.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <csignal>
#include <cstdint>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "tests/support/hostile_inputs.h"

namespace tonvale::testing {
namespace {

using HostileInputTest = CliTest;

TEST_F(HostileInputTest, InputsThatOnceHungOrWereRefusedAllConvert) {
  writeTextFile(file("runaway.wav"), readFileBytes(fixturePath("runaway-info-chunk.wav")));
  writeTextFile(file("genre.mp3"), readFileBytes(fixturePath("genre-99999999999.mp3")));
  writeTextFile(file("joined.mp3"), readFileBytes(fixturePath("joined-44k-stereo-22k-mono.mp3")));
  writeThroughAudioFile(file("plain.mp3"), 22050, 1, musicLikeSamples(22050, 1, 22050));
  writeTextFile(file("tagged.mp3"),
                id3v2TagWithFrames("Many frames", 100000) + readFileBytes(file("plain.mp3")));
  std::filesystem::remove(file("plain.mp3"));

  const ProcessResult result = run({"-q", "-b", "64", "-r", "22050", file("runaway.wav"),
                                    file("genre.mp3"), file("joined.mp3"), file("tagged.mp3")});

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(workFiles(),
            (std::vector<std::string>{"genre.mp3", "genre.wav", "joined.mp3", "joined.wav",
                                      "runaway.mp3", "runaway.wav", "tagged.mp3", "tagged.wav"}));
  // The joined stream is converted whole: a second of audio and the second
  // part's encoder padding, at the first part's 44.1 kHz.
  SF_INFO info{};
  SNDFILE* joined = sf_open(file("joined.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(joined, nullptr);
  sf_close(joined);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_GE(info.frames, 44100);
}

// A source the converter must not pass off as converted, nor spend minutes
// on: each fails with its own number and words, and leaves no output.
TEST_F(HostileInputTest, ACutShortWavAndAnAbsurdRateFailAndLeaveNothing) {
  writeTextFile(file("promises.wav"), wavPromising(8000, 1, 10 * 16000, 1000));
  writeTextFile(file("one-hertz.wav"), wavPromising(1, 1, 80000, 80000));

  const ProcessResult result = run({"-q", file("promises.wav"), file("one-hertz.wav")});

  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Erro No62 occured.\n Error Description " + file("promises.wav") +
                            " ended after 0 % of the audio its header announced"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Erro No32005 occured.\n Error Description " + file("one-hertz.wav") +
                            " claims a sampling rate of 1 Hz"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("0 of 2 file(s) converted, 2 failed"), std::string::npos) << result.err;
  EXPECT_EQ(workFiles(), (std::vector<std::string>{"one-hertz.wav", "promises.wav"}));
}

// The first Ctrl-C cancels at the converter's next step; a second one (or a
// SIGTERM) ends the run at once, wherever it stands, and the temporary
// output goes with it. Both reach a stopped run together, so the second is
// handled before the run could take a step.
TEST_F(HostileInputTest, ASecondSignalEndsTheRunAtOnceAndLeavesNoTemporaryFile) {
  const std::vector<float> second = musicLikeSamples(44100, 2, 44100);
  std::vector<float> samples;
  for (int i = 0; i < 120; ++i) samples.insert(samples.end(), second.begin(), second.end());
  writeWav(file("long.wav"), 44100, 2, samples);
  samples.clear();
  const std::regex underWay(R"(\[1/1\]\s+[1-8]0%)");
  bool sent = false;
  bool temporaryWasThere = false;

  const ProcessResult result =
      run({"--threads", "1", file("long.wav")}, [&](const std::string& err, int child) {
        if (sent || !std::regex_search(err, underWay)) return;
        ::kill(child, SIGSTOP);
        temporaryWasThere = workFiles().size() == 2;
        ::kill(child, SIGINT);
        ::kill(child, SIGTERM);
        ::kill(child, SIGCONT);
        sent = true;
      });

  ASSERT_TRUE(sent) << result.err;
  EXPECT_TRUE(temporaryWasThere);
  EXPECT_TRUE(result.status == 128 + SIGINT || result.status == 128 + SIGTERM) << result.status;
  EXPECT_NE(result.err.find("kestra-cli: interrupted again; stopped at once"), std::string::npos)
      << result.err;
  EXPECT_EQ(workFiles(), std::vector<std::string>{"long.wav"});
}

// Two runs writing the same output at once, neither told --yes: one output
// is written, and the other run never replaces it in silence; it keeps it,
// and says so.
TEST_F(HostileInputTest, TwoRunsOnOneOutputNeverReplaceEachOtherInSilence) {
  writeToneWav(file("song.wav"), 44100, 2, 10 * 44100);
  std::filesystem::create_directory(file("out"));
  ProcessResult low;
  ProcessResult high;
  std::thread first([&] { low = run({"-b", "64", "-o", file("out"), file("song.wav")}); });
  std::thread secondRun([&] { high = run({"-b", "192", "-o", file("out"), file("song.wav")}); });
  first.join();
  secondRun.join();

  const bool lowWon = low.err.find("1 of 1 file(s) converted") != std::string::npos;
  const bool highWon = high.err.find("1 of 1 file(s) converted") != std::string::npos;
  ASSERT_NE(lowWon, highWon) << "exactly one run converts\n" << low.err << "\n" << high.err;
  const ProcessResult& lost = lowWon ? high : low;
  EXPECT_EQ((lowWon ? low : high).status, 0);
  // The loser either found the output there from the start and kept it, or
  // found it appeared at its commit and kept it: either way it said so. A
  // file kept on the user's standing answer is no failure; one whose
  // conversion was not written because another took its place is.
  const bool keptAtStart =
      lost.err.find("exits. Do you want to overwrite it ? no") != std::string::npos;
  const bool keptAtCommit =
      lost.err.find("appeared while the conversion ran. Do you want to overwrite it ? no") !=
      std::string::npos;
  EXPECT_NE(keptAtStart, keptAtCommit) << lost.err;
  EXPECT_EQ(lost.status, keptAtCommit ? 1 : 0) << lost.err;
  const auto size = std::filesystem::file_size(file("out/song.mp3"));
  const auto expected = (lowWon ? 64u : 192u) * 1000u / 8u * 10u;
  EXPECT_GT(size, expected * 9 / 10);
  EXPECT_LT(size, expected * 11 / 10);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(file("out")))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"song.mp3"}) << "no temporary file is left";
}

}  // namespace
}  // namespace tonvale::testing
