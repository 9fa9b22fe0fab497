#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/audio_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::testing {

// A work folder for the audio and a hive of its own, apart from it, so that
// a listing of the work folder shows only what the converter wrote.
class CliTest : public ::testing::Test {
 protected:
  [[nodiscard]] std::string file(const std::string& name) const { return work_.file(name); }
  [[nodiscard]] std::string hivePath() const { return config_.file("registry.reg"); }

  ProcessResult run(const std::vector<std::string>& arguments, const ErrorWatcher& onError = {}) {
    return runProcess(KESTRA_CLI_PATH, arguments, {"TONVALE_REGISTRY=" + hivePath()}, onError);
  }
  // Run from a folder of the work folder, where relative paths start.
  ProcessResult runIn(const std::string& folder, const std::vector<std::string>& arguments) {
    return runProcess(KESTRA_CLI_PATH, arguments, {"TONVALE_REGISTRY=" + hivePath()}, {},
                      file(folder));
  }

  // The names in the work folder, sorted.
  [[nodiscard]] std::vector<std::string> workFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Two seconds of stereo 44.1 kHz material.
  void writeShortWav(const std::string& name) const { writeToneWav(file(name), 44100, 2, 88200); }

  TemporaryFolder work_;
  TemporaryFolder config_;
};

}  // namespace tonvale::testing
