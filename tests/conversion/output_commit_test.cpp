// How a finished output takes its place: never over a file the user was not
// asked about, and over one the user agreed to replace with that file's
// permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kestra/conversion/conversion_job.h"
#include "tests/conversion/job_bench.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale {
namespace {

using testing::JobBench;

// A file another program writes at the output's name, with its mode.
struct OtherFile {
  // text is written to the output's path and mode is then applied with chmod, so the permission
  // bits a case names hold exactly, whatever the process umask is.
  const char* text;
  mode_t mode;
};

// One scenario: the other file present before the job, the other file written during it, the
// answers the fake desktop hands out, and what must hold afterwards. A non-null kept means the
// output must still be the other file byte for byte; a null kept means it must be our eight-second
// conversion.
struct CommitCase {
  const char* name;
  std::optional<OtherFile> before;  // there when the job starts
  std::optional<OtherFile> during;  // written while the job converts
  // Copied into the bench's messageAnswers before the job starts; an empty deque leaves the
  // question unanswered, which AppearedMeanwhileWithoutAnAnswer expects to end as failed with the
  // other file kept.
  std::deque<MessageAnswer> answers;
  OutcomeKind kind;
  std::vector<const char*> questions;  // the start of each question asked
  const char* kept;                    // the other file's text left at the output, or nullptr
  mode_t mode;                         // of the output; 0: the user's usual mode
};

// Lets gtest name a failing parameter by its case name instead of printing the struct's bytes.
void PrintTo(const CommitCase& c, std::ostream* out) {
  *out << c.name;
}

const char* const overwrite = "This file ";
const MessageAnswer yes = MessageAnswer::yes;
const MessageAnswer no = MessageAnswer::no;

// umask can only be read by setting it, so it is set to 0 and restored at once; the default file
// mode is 0666 without the masked bits, e.g. a mask of 022 gives 0644.
mode_t usualMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Masking with 07777 drops the file-type bits of st_mode, leaving permission, setuid, setgid and
// sticky bits, so the result compares directly with values such as 0640.
mode_t modeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

void writeOther(const std::string& path, const OtherFile& other) {
  testing::writeTextFile(path, other.text);
  ::chmod(path.c_str(), other.mode);
}

class OutputCommit : public ::testing::TestWithParam<CommitCase> {};

TEST_P(OutputCommit, ReplacesOnlyWhatTheUserAgreedToAndKeepsItsMode) {
  const CommitCase& c = GetParam();
  JobBench bench;
  const std::string source = bench.file("song.wav");
  const std::string output = bench.file("song.mp3");
  // 4 * 16000 = 64000 frames of mono at 8000 Hz is the eight seconds the converted-output check
  // expects.
  testing::writeToneWav(source, 8000, 1, 4 * 16000);
  if (c.before) writeOther(output, *c.before);
  if (c.during) {
    // The first yield comes once conversion is under way, so the other file appears mid-job;
    // removing it first makes it a new file rather than the same one rewritten.
    bench.desktop.onYield = [&](int yield) {
      if (yield == 1) {
        std::filesystem::remove(output);
        writeOther(output, *c.during);
      }
    };
  }
  bench.desktop.messageAnswers = c.answers;

  const FileOutcome outcome = encodeToMp3(source, bench.context);

  EXPECT_EQ(outcome.kind, c.kind) << outcome.error;
  // ASSERT rather than EXPECT, because the loop below indexes both vectors with the same i.
  ASSERT_EQ(bench.desktop.messages.size(), c.questions.size());
  for (std::size_t i = 0; i < c.questions.size(); ++i) {
    EXPECT_EQ(bench.desktop.messages[i].buttons, MessageButtons::yesNo);
    EXPECT_NE(bench.desktop.messages[i].text.find(c.questions[i]), std::string::npos)
        << bench.desktop.messages[i].text;
  }
  if (c.kept != nullptr) {
    EXPECT_EQ(testing::readFileBytes(output), c.kept);
  } else {
    const testing::DecodedAudio ours = testing::readAllFrames(output);
    EXPECT_EQ(ours.frames(), 8 * ours.rate) << "the eight seconds converted";
  }
  // A case's mode of 0 means the output should carry the usual mode, as a freshly created file
  // would.
  EXPECT_EQ(modeOf(output), c.mode != 0 ? c.mode : usualMode());
  // Only the source and the final output may remain, so anything the job wrote under another name
  // must be gone.
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"song.mp3", "song.wav"}))
      << "no temporary file is left";
}

// The last case shows that the mode comes from the file present when the output is committed
// (0604, written during the job), not from the file the user was asked about (0600).
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputCommit,
    ::testing::Values(CommitCase{"NewOutput", {}, {}, {}, OutcomeKind::converted, {}, nullptr, 0},
                      CommitCase{
                          "AppearedMeanwhileAndTheUserSaysNo",
                          {},
                          OtherFile{"another run's output", 0644},
                          {no},
                          OutcomeKind::failed,
                          {"appeared while the conversion ran. Do you want to overwrite it ?"},
                          "another run's output",
                          0644},
                      CommitCase{"AppearedMeanwhileWithoutAnAnswer",
                                 {},
                                 OtherFile{"another run's output", 0600},
                                 {},
                                 OutcomeKind::failed,
                                 {"appeared while the conversion ran"},
                                 "another run's output",
                                 0600},
                      CommitCase{"AppearedMeanwhileAndTheUserSaysYes",
                                 {},
                                 OtherFile{"another run's output", 0640},
                                 {yes},
                                 OutcomeKind::converted,
                                 {"appeared while the conversion ran"},
                                 nullptr,
                                 0640},
                      CommitCase{"PrivateOutputReplacedStaysPrivate",
                                 OtherFile{"old and private", 0600},
                                 {},
                                 {yes},
                                 OutcomeKind::converted,
                                 {" exits. Do you want to overwrite it ?"},
                                 nullptr,
                                 0600},
                      CommitCase{"ExistingOutputKeptOnNo",
                                 OtherFile{"old", 0640},
                                 {},
                                 {no},
                                 OutcomeKind::kept,
                                 {" exits. Do you want to overwrite it ?"},
                                 "old",
                                 0640},
                      CommitCase{"AgreedReplacementOfAFileThatChangedMeanwhile",
                                 OtherFile{"old", 0600},
                                 OtherFile{"newer", 0604},
                                 {yes},
                                 OutcomeKind::converted,
                                 {" exits. Do you want to overwrite it ?"},
                                 nullptr,
                                 0604}),
    [](const auto& info) { return std::string(info.param.name); });

// The row of an output that appeared says what became of both files.
TEST(OutputCommitRow, AnOutputThatAppearedAndWasKeptIsNamedInTheRow) {
  // No answers are queued, so the question about the file that appeared goes unanswered and the
  // other program's file stays.
  JobBench bench;
  const std::string source = bench.file("song.wav");
  const std::string output = bench.file("song.mp3");
  // 32000 frames at 8000 Hz: four seconds, long enough for at least one yield.
  testing::writeToneWav(source, 8000, 1, 2 * 16000);
  bench.desktop.onYield = [&](int yield) {
    if (yield == 1) testing::writeTextFile(output, "theirs");
  };

  const FileOutcome outcome = encodeToMp3(source, bench.context);

  EXPECT_EQ(outcome.kind, OutcomeKind::failed);
  EXPECT_EQ(outcome.error, output +
                               " appeared while the conversion ran and was kept; the conversion "
                               "was not written.");
  // A failure moves the batch position on to 3, while a cancel in the other tests leaves it at 2.
  EXPECT_EQ(bench.batch.convertIndex, 3) << "the batch goes on";
}

}  // namespace
}  // namespace tonvale
