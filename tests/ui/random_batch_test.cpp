// Batches made up from seeds, through the whole window logic with the real
// jobs and codecs: whatever the list holds, no source changes, every
// converted output reads back with its source's length and the properties
// its row states, every other ending leaves no new file, and the summary
// counts the rows, with one file at a time or several side by side. A failure names its seed;
// TONVALE_RANDOM_SEED repeats it, TONVALE_RANDOM_BATCHES runs more (`make fuzz` runs many).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kestra/ui/main_window.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/parallelism_scope.h"
#include "tests/support/random_batch.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_movie.h"
#include "tests/support/source_fingerprints.h"
#include "tests/support/temporary_folder.h"

namespace tonvale {
namespace {

namespace fs = std::filesystem;
using testing::RandomBatch;

// Answers the question about an existing output as the batch says; every
// other box is acknowledged.
struct AnsweringDesktop : testing::ScriptedDesktop {
  std::function<bool(const std::string& question)> yes;
  MessageAnswer messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                           const std::string& caption) override {
    messages.push_back({text, buttons, icon, caption});
    if (buttons != MessageButtons::yesNo) return MessageAnswer::ok;
    return yes(text) ? MessageAnswer::yes : MessageAnswer::no;
  }
};

std::set<std::string> filesUnder(const std::string& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(entry.path().string());
  return files;
}

// The length in seconds of what a reader delivers from a file.
double secondsOf(const testing::DecodedAudio& audio) {
  return static_cast<double>(audio.frames()) / audio.rate;
}

// What a row says a file is, against the file itself.
void expectRowTellsTheFile(const std::string& written, const std::string& output) {
  static const std::regex mp3(
      R"(^(?:(\d+) kbit/s CBR|VBR quality V\d|ABR, average \d+ kbit/s), ([\d,]+) Hz, )"
      R"((mono|stereo|joint stereo|dual channel)$)");
  static const std::regex wav(R"(^16-bit PCM, ([\d,]+) Hz, (mono|stereo)$)");
  const auto hz = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return std::stoi(text);
  };
  std::smatch match;
  if (std::regex_match(written, match, mp3)) {
    const std::vector<testing::MpegFrame> frames = testing::readMpegFrames(output);
    ASSERT_GT(frames.size(), 1u) << output;
    const std::map<std::string, int> modes{
        {"stereo", 0}, {"joint stereo", 1}, {"dual channel", 2}, {"mono", 3}};
    // The first frame is the encoder's header frame; the audio follows.
    for (std::size_t i = 1; i < frames.size(); ++i) {
      ASSERT_EQ(frames[i].rate, hz(match[2])) << output;
      ASSERT_EQ(frames[i].mode == 3, match[3] == "mono") << output << " frame " << i;
      if (match[3] != "mono") {
        ASSERT_EQ(frames[i].mode, modes.at(match[3])) << output;
      }
      if (match[1].matched) {
        ASSERT_EQ(frames[i].bitrate, std::stoi(match[1])) << output;
      }
    }
  } else if (std::regex_match(written, match, wav)) {
    const testing::DecodedAudio audio = testing::readAllFrames(output);
    EXPECT_EQ(audio.rate, hz(match[1])) << output;
    EXPECT_EQ(audio.channels, match[2] == "mono" ? 1 : 2) << output;
  } else {
    ADD_FAILURE() << "a row that does not say what was written: \"" << written << "\"";
  }
}

// The summary's counts, read back from its words.
std::map<std::string, std::size_t> countsIn(const std::string& summary) {
  std::map<std::string, std::size_t> counts;
  static const std::regex part(R"((\d+) ([a-z ()]+?)(?:, |$))");
  for (auto it = std::sregex_iterator(summary.begin(), summary.end(), part);
       it != std::sregex_iterator(); ++it)
    counts[(*it)[2]] = std::stoul((*it)[1]);
  return counts;
}

class RandomBatchTest : public ::testing::Test {
 protected:
  Settings settings;
  audio::Mp3EncoderSettings encoderSettings;
  testing::ScriptedMovie movie;
  AnsweringDesktop desktop;
  MainWindow window{settings, encoderSettings,
                    [](const Settings&) { return std::vector<std::string>{}; }, movie, desktop};

  void SetUp() override {
    movie.events = &window.events();
    window.load();
  }

  void configure(const RandomBatch& batch) {
    const char* const choices[][4] = {
        {"0", "7", "100", "9"}, {"2", "7", "100", "9"}, {"0", "4", "0", "6"}};
    const auto& choice = choices[batch.mp3Choice];
    movie.movieWrites("_root.mp3Preset", choice[0]);
    movie.movieWrites("_root.mp3Sampling", choice[1]);
    movie.movieWrites("_root.mp3ChannelMode", choice[2]);
    movie.movieWrites("_root.mp3CurrentBitrate", choice[3]);
    movie.movieWrites("_root.mp3EncoderQuality", "7");
    movie.raise("mp3optionupdated");
    movie.movieWrites("_root.wavAsOriginal", batch.cdQuality ? "false" : "true");
    movie.movieWrites("_root.wavNormalize", batch.normalize ? "true" : "false");
    movie.movieWrites("_root.wavNormalizeValue", "90");
    movie.raise("wavoptionupdated");
    desktop.folderAnswers = {batch.outputFolder};
    movie.raise("browse");
    movie.movieWrites("_root.mainToSameFolder", batch.besideSources ? "True" : "False");
    movie.raise("mainoption");
    desktop.yes = [&batch](const std::string& question) {
      // "This file <output> exits. Do you want to overwrite it ?"
      const std::string output = question.substr(10, question.find(" exits.") - 10);
      return batch.answersYes(output);
    };
  }

  void runAndCheck(const RandomBatch& batch) {
    testing::writeRandomBatch(batch);
    const testing::SourceFingerprints sources(batch.listed);
    std::map<std::string, double> sourceSeconds;
    for (const std::string& source : batch.listed) {
      try {
        sourceSeconds[source] = secondsOf(testing::readAllFrames(source));
      } catch (const std::exception&) {
      }
    }
    const std::set<std::string> before = filesUnder(batch.root);
    configure(batch);
    movie.raise("removeall");
    window.files().addFilesToList(batch.listed);
    movie.raise("startconversion");
    ASSERT_TRUE(window.batchState().isIdle);

    EXPECT_EQ(sources.changed(), std::vector<std::string>{});
    std::set<std::string> expected = before;
    std::set<std::string> outputs;
    std::map<std::string, std::size_t> rows;
    for (std::size_t position = 1; position <= window.fileList().count(); ++position) {
      const FileOutcome& outcome = window.fileList().outcome(position);
      SCOPED_TRACE(outcome.source);
      ++rows[std::string(outcome.kind == OutcomeKind::clash ? "not written (name clash)"
                                                            : outcomeKindText(outcome.kind))];
      EXPECT_TRUE(outcome.kind != OutcomeKind::none && outcome.kind != OutcomeKind::notReached &&
                  outcome.kind != OutcomeKind::cancelled);
      if (outcome.kind != OutcomeKind::converted) continue;
      EXPECT_TRUE(outputs.insert(outcome.output).second) << "written twice: " << outcome.output;
      EXPECT_TRUE(std::find(batch.listed.begin(), batch.listed.end(), outcome.output) ==
                  batch.listed.end())
          << "a listed file was written: " << outcome.output;
      expected.insert(outcome.output);
      const testing::DecodedAudio written = testing::readAllFrames(outcome.output);
      ASSERT_TRUE(sourceSeconds.contains(outcome.source)) << "an unreadable source converted";
      // A resampled stream may differ by a sample or two at its ends.
      EXPECT_NEAR(secondsOf(written), sourceSeconds[outcome.source],
                  2.0 / written.rate + 2.0 / 8000)
          << outcome.output;
      expectRowTellsTheFile(outcome.written, outcome.output);
    }
    EXPECT_EQ(filesUnder(batch.root), expected) << "only converted files may be new";
    EXPECT_EQ(countsIn(movie.lastSet("_root.mainData.outcomeSummary")), rows);
  }
};

TEST_F(RandomBatchTest, NoSourceChangesAndEveryRowTellsTheTruth) {
  const int count = testing::randomBatchCount(300);
  const std::uint32_t first = testing::randomBatchFirstSeed();
  for (int i = 0; i < count; ++i) {
    testing::TemporaryFolder folder;
    const RandomBatch batch =
        testing::makeRandomBatch(first + static_cast<std::uint32_t>(i), folder.path().string(), 6);
    // One to three workers: one file at a time, or files side by side.
    const int workers = 1 + static_cast<int>((first + static_cast<std::uint32_t>(i)) % 3);
    const testing::ParallelismScope scope({workers, 384, {}});
    SCOPED_TRACE(batch.describe() + ", " + std::to_string(workers) + " worker(s)");
    runAndCheck(batch);
    if (HasFailure()) break;  // the first failing seed is the one to repeat
  }
}

}  // namespace
}  // namespace tonvale
