// A batch never writes over one of its own files: not over a listed source,
// not over another file's output. Each case lists real files, answers Yes to
// every question (the default button), and checks every row, what is on the
// disk, and that no source changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/audio_fixtures.h"
#include "tests/support/source_fingerprints.h"
#include "tests/support/temporary_folder.h"
#include "tests/ui/window_fixture.h"

namespace tonvale {
namespace {

namespace fs = std::filesystem;
using testing::SourceFingerprints;
using testing::TemporaryFolder;
using testing::WindowTest;

// How make() creates each source: wav writes a tone WAV, mp3 encodes music-like samples through
// the audio writer, and link makes a symbolic link instead of audio.
enum class Made { wav, mp3, link };

// One entry created in the case's folder before the run; made defaults to wav, so a plain WAV
// needs only its name.
struct Source {
  const char* name;  // in the case's folder
  Made made = Made::wav;
  const char* linkTo = "";  // for a link: its target, relative to the link
};

// The expected outcome of one list row; detailHas defaults to "", which any error text contains,
// so a row that gives none checks only its kind.
struct Row {
  OutcomeKind kind;
  const char* detailHas = "";  // a part of the row's sentence
};

// One parameter of the suite: rows line up with listed by index, and written holds only files that
// must be new after the run, so every other change on disk fails the case.
struct ClashCase {
  const char* name;
  std::vector<Source> files;        // made in the folder (links too)
  std::vector<const char*> listed;  // in list order
  const char* outputFolder = "";    // empty: beside each source
  std::vector<Row> rows;
  std::vector<const char*> written;  // the new files, relative to the folder
  int questions = 0;                 // overwrite questions asked
};

// Test names print the case, not its bytes.
void PrintTo(const ClashCase& c, std::ostream* out) {
  *out << c.name;
}

// Each case runs twice, once as the tests run by default and once with three workers side by side,
// through the shared runCase().
class OutputClashTest : public WindowTest, public ::testing::WithParamInterface<ClashCase> {
 protected:
  TemporaryFolder folder;

  [[nodiscard]] std::string at(const std::string& name) const { return folder.file(name); }

  void runCase();

  // Parent folders are made first so nested names such as "x/song.wav" or "out/a.mp3" can be
  // written; 4410 frames at 44100 Hz is a tenth of a second.
  void make(const Source& source) const {
    fs::create_directories(fs::path(at(source.name)).parent_path());
    switch (source.made) {
      case Made::wav:
        testing::writeToneWav(at(source.name), 44100, 2, 4410);
        break;
      case Made::mp3:
        testing::writeThroughAudioFile(at(source.name), 44100, 2,
                                       testing::musicLikeSamples(44100, 2, 4410));
        break;
      case Made::link:
        // create_symlink stores the target as given, so it resolves from the link's own folder:
        // "alias" to "music" makes "alias/song.mp3" reach "music/song.mp3".
        fs::create_symlink(source.linkTo, at(source.name));
        break;
    }
  }

  // Folders are listed as well as files, so a new output folder or any stray file shows up as a
  // difference.
  [[nodiscard]] std::set<std::string> everything() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
      names.insert(entry.path().lexically_relative(folder.path()).string());
    return names;
  }
};

TEST_P(OutputClashTest, NoFileOfTheBatchIsWrittenOverAndEachRowSaysWhy) {
  runCase();
}

TEST_P(OutputClashTest, SideBySideNoFileOfTheBatchIsWrittenOverEither) {
  // The first value is the worker count, three, so up to three files of the batch run at once.
  const testing::ParallelismScope three({3, 384, {}});
  runCase();
}

// For example, in TwoSpellingsOfOneMp3WriteOneWav both "a.mp3" and "a.MP3" decode to "a.wav": the
// first row converts, the second clashes because its output is already the first's, and only
// "a.wav" is new.
const ClashCase clashCases[] = {
    {"AWavAndAnMp3OfOneNameAreBothKept",
     {{"song.wav"}, {"song.mp3", Made::mp3}},
     {"song.wav", "song.mp3"},
     "",
     {{OutcomeKind::clash, "a file of this list"}, {OutcomeKind::clash, "a file of this list"}},
     {}},
    {"TwoSpellingsOfOneMp3WriteOneWav",
     {{"a.mp3", Made::mp3}, {"a.MP3", Made::mp3}},
     {"a.mp3", "a.MP3"},
     "",
     {{OutcomeKind::converted}, {OutcomeKind::clash, "is also the output of"}},
     {"a.wav"}},
    {"OneNameInTwoFoldersIntoOneOutputFolder",
     {{"x/song.wav"}, {"y/song.wav"}},
     {"x/song.wav", "y/song.wav"},
     "out",
     {{OutcomeKind::converted}, {OutcomeKind::clash, "x/song.wav"}},
     {"out/song.mp3"}},
    {"AListedFileInTheOutputFolderIsNotReplaced",
     {{"a.wav"}, {"out/a.mp3", Made::mp3}},
     {"a.wav", "out/a.mp3"},
     "out",
     {{OutcomeKind::clash, "out/a.mp3"}, {OutcomeKind::converted}},
     {"out/a.wav"}},
    {"AListedFileByAnotherNameIsFoundByTheFileItself",
     {{"music/song.wav"}, {"music/song.mp3", Made::mp3}, {"alias", Made::link, "music"}},
     {"music/song.wav", "alias/song.mp3"},
     "",
     {{OutcomeKind::clash, "the same file by another name"}, {OutcomeKind::clash}},
     {}},
    {"AnOutputThatTurnsOutToBeAnEarlierOutputIsNotWritten",
     // A folder that does not tell letter case apart makes "A.mp3" the file
     // "a.mp3"; a link stands in for such a folder here.
     {{"x/a.wav"}, {"y/A.wav"}, {"out/A.mp3", Made::link, "a.mp3"}},
     {"x/a.wav", "y/A.wav"},
     "out",
     {{OutcomeKind::converted}, {OutcomeKind::clash, "the same file by another name"}},
     {"out/a.mp3"}},
    {"AnExistingOutputThatIsNoListedFileIsAskedFor",
     {{"a.wav"}, {"a.mp3", Made::mp3}},
     {"a.wav"},
     "",
     {{OutcomeKind::converted}},
     {},
     1},
};

// Order matters: sources and the output folder are made, and fingerprints and the snapshot taken,
// before anything is listed or converted, so "before" holds exactly the case's own files.
void OutputClashTest::runCase() {
  const ClashCase& c = GetParam();
  for (const Source& source : c.files) make(source);
  std::vector<std::string> listed;
  for (const char* name : c.listed) listed.push_back(at(name));
  // An empty output folder leaves the fixture's settings as they are; otherwise the folder is made
  // before the snapshot, so it is not counted as new.
  if (*c.outputFolder != '\0') {
    fs::create_directories(at(c.outputFolder));
    settings.mainDecodeInSameFolder = false;
    settings.mainDecodePath = at(c.outputFolder);
  }
  const SourceFingerprints sources(listed);
  const std::set<std::string> before = everything();
  // Eight Yes answers exceed what any case asks (at most one), so every question is answered Yes
  // and only the count check below limits them.
  desktop.messageAnswers.assign(8, MessageAnswer::yes);

  window.files().addFilesToList(listed);
  raise("startconversion");

  EXPECT_EQ(sources.changed(), std::vector<std::string>{});
  // ASSERT rather than EXPECT, so the loop below never indexes past the rows.
  ASSERT_EQ(window.fileList().count(), c.rows.size());
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    SCOPED_TRACE(c.listed[i]);
    // The list's positions start at 1, hence i + 1.
    const FileOutcome& outcome = window.fileList().outcome(i + 1);
    EXPECT_EQ(outcome.kind, c.rows[i].kind) << outcome.error;
    EXPECT_NE(outcome.error.find(c.rows[i].detailHas), std::string::npos) << outcome.error;
  }
  std::set<std::string> expected = before;
  for (const char* name : c.written) expected.insert(name);
  EXPECT_EQ(everything(), expected);
  // Only Yes/No boxes count as questions; any other box shown is not counted.
  EXPECT_EQ(std::count_if(desktop.messages.begin(), desktop.messages.end(),
                          [](const auto& m) { return m.buttons == MessageButtons::yesNo; }),
            c.questions);
}

INSTANTIATE_TEST_SUITE_P(Batches, OutputClashTest, ::testing::ValuesIn(clashCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no output folder, song.wav's output song.mp3 and song.mp3's output song.wav are both
// listed, so both rows clash while other.wav converts: two clashes and one converted in the
// summary.
TEST_F(WindowTest, AClashIsShownInItsRowAndCountedInTheSummary) {
  TemporaryFolder folder;
  testing::writeToneWav(folder.file("song.wav"), 44100, 2, 4410);
  testing::writeThroughAudioFile(folder.file("song.mp3"), 44100, 2,
                                 testing::musicLikeSamples(44100, 2, 4410));
  testing::writeToneWav(folder.file("other.wav"), 44100, 2, 4410);
  window.files().addFilesToList(
      {folder.file("song.wav"), folder.file("song.mp3"), folder.file("other.wav")});
  raise("startconversion");

  EXPECT_EQ(movie.lastSet("_root.mainData.fileStatus"), "clash|clash|converted");
  EXPECT_EQ(movie.lastSet("_root.mainData.outcomeSummary"),
            "1 converted, 2 not written (name clash)");
  const std::string details = movie.lastSet("_root.mainData.fileStatusText");
  EXPECT_TRUE(details.starts_with("Not converted: its output " + folder.file("song.mp3") +
                                  " is itself a file of this list"))
      << details;
  EXPECT_TRUE(desktop.messages.empty()) << "a clash asks nothing and shows no box";
}

}  // namespace
}  // namespace tonvale
