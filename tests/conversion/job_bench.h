#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audiofile/audio_file.h"
#include "audiofile/mp3_encoder_settings.h"
#include "kestra/conversion/conversion_job.h"
#include "kestra/conversion/mp3_settings.h"
#include "kestra/conversion/percent_text.h"
#include "kestra/conversion/question_boxes.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::testing {

// Stands in for the batch driver's progress report: records each report in
// whole percent, as the movie shows it, and how many yields the job had made
// before it.
class RecordingProgress : public ProgressReporter {
 public:
  explicit RecordingProgress(const ScriptedDesktop& desktop) : desktop_(desktop) {}

  void updateProgress(double fileFraction) override {
    percents.push_back(wholePercent(fileFraction));
    yieldsBefore.push_back(desktop_.yields);
  }

  std::vector<std::int16_t> percents;
  std::vector<int> yieldsBefore;

 private:
  const ScriptedDesktop& desktop_;
};

// Everything a job works with, as the main window would hold it, around a
// temporary folder; the batch stands at its second item. The writer has the
// first start's MP3 settings attached, as the program's start attaches them.
struct JobBench {
  JobBench() { applyMp3Settings(settings, encoderSettings, audioWrite, desktop); }

  TemporaryFolder folder;
  ScriptedDesktop desktop;
  Settings settings;
  audio::Mp3EncoderSettings encoderSettings;
  audio::AudioFile audioRead;
  audio::AudioFile audioWrite;
  BatchState batch{false, 2};
  RecordingProgress progress{desktop};
  // The job's questions as the window puts them: message boxes, which the
  // scripted desktop records and answers.
  QuestionBoxes questions{desktop};
  ConversionContext context{questions, desktop, settings, audioRead, audioWrite, batch, progress};

  [[nodiscard]] std::string file(const std::string& name) const { return folder.file(name); }

  // The names in the folder, sorted: shows any output or temporary file left.
  [[nodiscard]] std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The job converted its file: nothing to tell the user, the batch moves on,
// and the progress rose to 100 and never past it.
inline void expectConverted(const JobBench& bench, const FileOutcome& outcome) {
  ASSERT_EQ(outcome.kind, OutcomeKind::converted);
  ASSERT_TRUE(bench.desktop.messages.empty()) << bench.desktop.messages.front().text;
  EXPECT_EQ(bench.batch.convertIndex, 3);
  const auto& percents = bench.progress.percents;
  ASSERT_FALSE(percents.empty());
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_GE(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100) << "and never above it";
}

}  // namespace tonvale::testing
