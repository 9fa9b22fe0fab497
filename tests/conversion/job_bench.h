#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audiofile/audio_file.h"
#include "kestra/conversion/conversion_job.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::testing {

// Stands in for the batch driver's progress report: records each percentage
// and how many yields the job had made before it.
class RecordingProgress : public ProgressReporter {
 public:
  explicit RecordingProgress(const ScriptedDesktop& desktop) : desktop_(desktop) {}

  void updateProgress(std::int16_t percent) override {
    percents.push_back(percent);
    yieldsBefore.push_back(desktop_.yields);
  }

  std::vector<std::int16_t> percents;
  std::vector<int> yieldsBefore;

 private:
  const ScriptedDesktop& desktop_;
};

// Everything a job works with, as the main window would hold it, around a
// temporary folder; the batch stands at its second item.
struct JobBench {
  TemporaryFolder folder;
  ScriptedDesktop desktop;
  Settings settings;
  audio::AudioFile audioRead;
  audio::AudioFile audioWrite;
  BatchState batch{false, 2};
  RecordingProgress progress{desktop};
  JobState job;
  ConversionContext context{desktop,    desktop, settings, audioRead,
                            audioWrite, batch,   progress, job};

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

}  // namespace tonvale::testing
