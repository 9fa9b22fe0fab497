// What kestra-cli's exit status says, run by run, as the README and the
// manual page tell it; a run never writes over one of its own files; and a
// choice the encoder cannot honour is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "tests/support/source_fingerprints.h"

namespace tonvale::testing {
namespace {

using ExitStatusTest = CliTest;

using At = std::function<std::string(const std::string& name)>;

// This writes two seconds of stereo at 44,100 Hz, like the fixture's writeShortWav, but takes a
// full path so a case's prepare can call it.
void shortWav(const std::string& path) {
  writeToneWav(path, 44100, 2, 88200);
}

// Each row holds the files to write, the arguments, and the exit status and the piece of the error
// output the run must give.
struct StatusCase {
  const char* name;
  std::function<void(const At& at)> prepare;  // writes the work folder's files
  std::vector<std::string> arguments;         // "@name" is the work folder's file
  int status;
  const char* says;  // a part of what the run writes
};

const std::vector<StatusCase>& statusCases() {
  // The table is a function-local static, so it is built once on first use and the returned
  // reference stays valid.
  static const std::vector<StatusCase> cases{
      {"EveryFileConverted",
       [](const At& at) { shortWav(at("a.wav")); },
       {"@a.wav"},
       0,
       "1 of 1 file(s) converted"},
      {"KeptAtTheUsersAnswer",
       [](const At& at) {
         // The output exists and --no keeps it; the status stays 0 because a kept file is no
         // failure.
         shortWav(at("a.wav"));
         writeTextFile(at("a.mp3"), "the user's own");
       },
       {"--no", "@a.wav"},
       0,
       "0 of 1 file(s) converted, 1 kept"},
      {"KeptWithoutATerminalToAsk",
       [](const At& at) {
         shortWav(at("a.wav"));
         writeTextFile(at("a.mp3"), "the user's own");
       },
       {"@a.wav"},
       0,
       "no: there is no terminal to ask"},
      {"AMissingFile",
       [](const At& at) { shortWav(at("a.wav")); },
       {"@a.wav", "@gone.wav"},
       1,
       "1 of 2 file(s) converted, 1 missing"},
      {"AFailedFile",
       [](const At& at) { writeTextFile(at("b.mp3"), "no audio"); },
       {"@b.mp3"},
       1,
       "0 of 1 file(s) converted, 1 failed"},
      {"AClash",
       [](const At& at) {
         // Each source would become the other's name: song.wav would become song.mp3 and song.mp3
         // would become song.wav. Even with --yes neither is written, and the status is 1.
         shortWav(at("song.wav"));
         writeThroughAudioFile(at("song.mp3"), 44100, 2, musicLikeSamples(44100, 2, 4410));
       },
       {"--yes", "@song.wav", "@song.mp3"},
       1,
       "0 of 2 file(s) converted, 2 not written (name clash)"},
      {"NothingToConvert",
       [](const At& at) {
         // A folder with no audio in it leaves nothing to convert, which alone gives status 1.
         std::filesystem::create_directories(at("notes"));
         writeTextFile(at("notes/readme.txt"), "no audio here");
       },
       {"@notes"},
       1,
       "kestra-cli: nothing to convert"},
      {"AUsageError", [](const At&) {}, {"-b", "100", "@a.wav"}, 2, "not a bit rate"},
  };
  return cases;
}

// Test names print the case, not its bytes.
void PrintTo(const StatusCase& c, std::ostream* out) {
  *out << c.name;
}

class ExitStatusTable : public CliTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ExitStatusTable, SaysWhatTheReadmeSays) {
  const StatusCase& c = GetParam();
  // Handing prepare the fixture's file makes each case write into this test's own work folder.
  c.prepare([this](const std::string& name) { return file(name); });
  std::vector<std::string> arguments;
  // An argument beginning with '@' becomes the work folder path of what follows, so "@a.wav"
  // becomes file("a.wav"); any other argument passes through unchanged.
  for (const std::string& argument : c.arguments)
    arguments.push_back(argument.starts_with('@') ? file(argument.substr(1)) : argument);
  const ProcessResult result = run(arguments);
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
}

// Each case's name ends the test name, as in Runs/ExitStatusTable.SaysWhatTheReadmeSays/AClash.
INSTANTIATE_TEST_SUITE_P(Runs, ExitStatusTable, ::testing::ValuesIn(statusCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitStatusTest, ARunNeverWritesOverItsOwnFilesAndNamesEachClash) {
  std::filesystem::create_directories(file("x"));
  std::filesystem::create_directories(file("y"));
  std::filesystem::create_directories(file("out"));
  writeShortWav("x/song.wav");
  writeShortWav("y/song.wav");
  // a.mp3 and a.MP3 differ only in case and both map to out/a.wav, just as both song.wav files map
  // to out/song.mp3.
  writeThroughAudioFile(file("x/a.mp3"), 44100, 2, musicLikeSamples(44100, 2, 4410));
  writeThroughAudioFile(file("x/a.MP3"), 44100, 2, musicLikeSamples(44100, 2, 8820));
  const std::vector<std::string> sources{file("x/song.wav"), file("y/song.wav"), file("x/a.mp3"),
                                         file("x/a.MP3")};
  // Fingerprints taken before the run let the test see afterwards whether any source changed.
  const SourceFingerprints fingerprints(sources);

  std::vector<std::string> arguments{"--yes", "-o", file("out")};
  arguments.insert(arguments.end(), sources.begin(), sources.end());
  const ProcessResult result = run(arguments);

  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(fingerprints.changed(), std::vector<std::string>{});
  EXPECT_NE(result.err.find("kestra-cli: " + file("y/song.wav") + ": Not converted: its output " +
                            file("out/song.mp3") + " is also the output of " + file("x/song.wav")),
            std::string::npos)
      << result.err;
  // In each pair it is the later file in the list that is refused and named.
  EXPECT_NE(result.err.find(file("x/a.MP3") + ": Not converted"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("2 of 4 file(s) converted, 2 not written (name clash)"),
            std::string::npos)
      << result.err;
  // Clashes inside one run are settled without any question, even though --yes is given.
  EXPECT_EQ(result.err.find("Do you want to overwrite"), std::string::npos) << result.err;
  // x/a.mp3 holds 4,410 frames and x/a.MP3 holds 8,820, so 4,410 shows that the first one listed
  // was written.
  EXPECT_EQ(readAllFrames(file("out/a.wav")).frames(), 4410) << "the first of the two is written";
}

TEST_F(ExitStatusTest, AChoiceTheEncoderCannotHonourIsToldWithWhatIsWritten) {
  writeShortWav("a.wav");
  const struct {
    std::vector<std::string> options;
    const char* warning;  // empty: none
    int kbps;             // of the frames written
  } cases[] = {
      {{"-b", "320", "-r", "22050"},
       "kestra-cli: warning: 320 kbit/s is not possible at 22,050 Hz; the MP3 files are "
       "written at 160 kbit/s",
       160},
      {{"-b", "8", "-r", "48000"},
       "kestra-cli: warning: 8 kbit/s is not possible at 48,000 Hz; the MP3 files are written "
       "at 32 kbit/s",
       32},
      {{"-b", "192", "-r", "44100"}, "", 192},
      {{"--preset", "insane"}, "", 320},
  };
  for (const auto& c : cases) {
    // options[1] is the bit rate or the preset name, and it labels any failure with its case.
    SCOPED_TRACE(c.options[1]);
    std::vector<std::string> arguments = c.options;
    // --yes is needed because each pass replaces the a.mp3 that the pass before it wrote.
    arguments.insert(arguments.end(), {"-q", "--yes", file("a.wav")});
    const ProcessResult result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    if (*c.warning == '\0') {
      EXPECT_EQ(result.err.find("warning"), std::string::npos) << result.err;
    } else {
      EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;
    }
    const std::vector<MpegFrame> frames = readMpegFrames(file("a.mp3"));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().bitrate, c.kbps);
  }
}

}  // namespace
}  // namespace tonvale::testing
