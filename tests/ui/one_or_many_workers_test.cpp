// The same batch, converted one file at a time and with files side by side,
// ends the same way for the person in front of it: the same outcomes, the
// same texts in the rows and the summary, the same questions in the same
// order, and the same files on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_threads.h"
#include "kestra/platform/file_outcome.h"
#include "kestra/ui/main_window.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/parallelism_scope.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_movie.h"
#include "tests/support/temporary_folder.h"

namespace tonvale {
namespace {

using testing::TemporaryFolder;

// What a batch left: per row its outcome, per question its text, the
// summary, and every file in the folder with its bytes (an MP3 by its
// decoded length, which is all a different split of work may change: LAME's
// joins are bit-exact only with the same segments).
struct BatchResult {
  std::vector<OutcomeKind> kinds;
  std::vector<std::string> errors;
  std::vector<std::string> written;
  std::vector<std::string> questions;
  std::string summary;
  std::map<std::string, std::string> files;

  bool operator==(const BatchResult&) const = default;
};

void PrintTo(const BatchResult& result, std::ostream* out) {
  for (std::size_t i = 0; i < result.kinds.size(); ++i)
    *out << "\n  " << outcomeKindText(result.kinds[i]) << " [" << result.errors[i] << "] ["
         << result.written[i] << "]";
  for (const std::string& question : result.questions) *out << "\n  asked: " << question;
  *out << "\n  summary: " << result.summary;
  for (const auto& [name, content] : result.files) *out << "\n  " << name << ": " << content;
}

// The folder's files relative to it: a WAV or other file by its bytes, an
// MP3 by the number of frames it decodes to.
std::map<std::string, std::string> filesIn(const TemporaryFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(entry.path(), folder.path()).string();
    if (entry.path().extension() == ".mp3" && entry.file_size() > 1000) {
      files[name] =
          "MP3 of " + std::to_string(testing::readAllFrames(entry.path()).frames()) + " frames";
    } else {
      files[name] = std::to_string(std::hash<std::string>{}(testing::readFileBytes(entry.path())));
    }
  }
  return files;
}

// A batch: what it writes into the folder, the names it lists (relative to
// the folder), what is deleted after listing, and the answers to its
// questions.
struct BatchCase {
  const char* name;
  std::function<void(const TemporaryFolder&)> prepare;
  std::vector<std::string> listed;
  std::vector<std::string> deletedAfterListing;
  std::vector<MessageAnswer> answers;
  // Into the folder "out" rather than beside the sources.
  bool intoOneFolder = false;
};

void PrintTo(const BatchCase& c, std::ostream* out) {
  *out << c.name;
}

BatchResult runBatch(const BatchCase& c, int workers) {
  testing::ParallelismScope scope{{workers, 384, {}}};
  TemporaryFolder folder;
  c.prepare(folder);
  Settings settings;
  if (c.intoOneFolder) {
    std::filesystem::create_directory(folder.path() / "out");
    settings.mainDecodeInSameFolder = false;
    settings.mainDecodePath = folder.file("out");
  }
  audio::Mp3EncoderSettings encoderSettings;
  testing::ScriptedMovie movie;
  testing::ScriptedDesktop desktop;
  MainWindow window{settings, encoderSettings,
                    [](const Settings&) { return std::vector<std::string>{}; }, movie, desktop};
  movie.events = &window.events();
  window.load();

  std::string selection = folder.path().string();
  for (const std::string& name : c.listed) selection += '\0' + name;
  desktop.openDialogAnswers = {selection};
  movie.raise("addfile");
  for (const std::string& name : c.deletedAfterListing) std::filesystem::remove(folder.file(name));
  desktop.messageAnswers.assign(c.answers.begin(), c.answers.end());
  movie.raise("startconversion");

  // The two runs have folders of their own; the texts name them alike.
  const auto inAnyFolder = [&folder](std::string text) {
    const std::string path = folder.path().string();
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
      text.replace(at, path.size(), "<folder>");
    return text;
  };
  BatchResult result;
  for (std::size_t position = 1; position <= window.fileList().count(); ++position) {
    const FileOutcome& outcome = window.fileList().outcome(position);
    result.kinds.push_back(outcome.kind);
    result.errors.push_back(inAnyFolder(outcome.error));
    result.written.push_back(outcome.written);
  }
  for (const testing::ShownMessage& message : desktop.messages)
    result.questions.push_back(inAnyFolder(message.text));
  result.summary = movie.lastSet("_root.mainData.outcomeSummary");
  result.files = filesIn(folder);
  return result;
}

void writeTone(const TemporaryFolder& folder, const std::string& name, int seconds,
               int rate = 44100, int channels = 2) {
  std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
  testing::writeToneWav(folder.file(name), rate, channels, std::int64_t{seconds} * rate);
}

const std::vector<BatchCase>& batches() {
  static const std::vector<BatchCase> cases{
      {"converted, failed, missing and decoded files",
       [](const TemporaryFolder& folder) {
         writeTone(folder, "long.wav", 8);
         writeTone(folder, "gone.wav", 1);
         testing::writeTextFile(folder.file("text.wav"), "no RIFF header, only text");
         writeTone(folder, "mono.wav", 2, 22050, 1);
         testing::writeThroughAudioFile(folder.file("song.mp3"), 44100, 2,
                                        testing::musicLikeSamples(44100, 2, 2 * 44100));
       },
       {"long.wav", "gone.wav", "text.wav", "mono.wav", "song.mp3"},
       {"gone.wav"},
       {MessageAnswer::ok, MessageAnswer::ok}},
      {"outputs kept and replaced at the user's answers",
       [](const TemporaryFolder& folder) {
         writeTone(folder, "a.wav", 3);
         for (const char* name : {"b", "c", "d"}) {
           writeTone(folder, std::string(name) + ".wav", 1);
           testing::writeTextFile(folder.file(std::string(name) + ".mp3"), "an older encoding");
         }
       },
       {"a.wav", "b.wav", "c.wav", "d.wav"},
       {},
       {MessageAnswer::no, MessageAnswer::yes, MessageAnswer::no}},
      {"clashes: a listed output and two sources of one name",
       [](const TemporaryFolder& folder) {
         writeTone(folder, "song.wav", 1);
         testing::writeThroughAudioFile(folder.file("song.mp3"), 44100, 2,
                                        testing::musicLikeSamples(44100, 2, 44100));
         writeTone(folder, "other.wav", 2);
       },
       {"song.wav", "song.mp3", "other.wav"},
       {},
       {}},
      {"clashes: two sources of one name into one folder",
       [](const TemporaryFolder& folder) {
         writeTone(folder, "x/take.wav", 2);
         writeTone(folder, "y/take.wav", 1);
         writeTone(folder, "x/solo.wav", 1);
       },
       {"x/take.wav", "y/take.wav", "x/solo.wav"},
       {},
       {},
       true},
  };
  return cases;
}

class OneOrManyWorkers : public ::testing::TestWithParam<BatchCase> {};

TEST_P(OneOrManyWorkers, TheBatchEndsTheSameWay) {
  const BatchResult alone = runBatch(GetParam(), 1);
  const BatchResult sideBySide = runBatch(GetParam(), 3);
  EXPECT_EQ(alone, sideBySide);
  // And it did something: not both runs failing alike.
  EXPECT_NE(std::count(alone.kinds.begin(), alone.kinds.end(), OutcomeKind::converted), 0);
}

INSTANTIATE_TEST_SUITE_P(Batches, OneOrManyWorkers, ::testing::ValuesIn(batches()),
                         [](const auto& info) { return "Batch" + std::to_string(info.index); });

}  // namespace
}  // namespace tonvale
