#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"
#include "kestra/settings/settings.h"
#include "kestra/ui/main_window.h"
#include "tests/support/parallelism_scope.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_movie.h"

namespace tonvale::testing {

// A loaded main window driven by a scripted movie and desktop; every "quit"
// records the settings it would store. Its batches run one file at a time
// (--threads 1), the path whose every step a test can follow; a test of files
// side by side sets its own workers.
class WindowTest : public ::testing::Test {
 protected:
  ParallelismScope oneWorker{{1, 384, {}}};
  Settings settings;
  audio::Mp3EncoderSettings encoderSettings;
  ScriptedMovie movie;
  ScriptedDesktop desktop;
  std::vector<Settings> storedSettings;
  MainWindow window{settings, encoderSettings,
                    [this](const Settings& s) {
                      storedSettings.push_back(s);
                      return std::vector<std::string>{};
                    },
                    movie, desktop};

  void SetUp() override {
    movie.events = &window.events();
    window.load();
    movie.sets.clear();
  }

  void raise(const std::string& command, const std::string& argument = "") {
    movie.raise(command, argument);
  }

  [[nodiscard]] std::vector<std::string> valuesSetAt(const std::string& path) const {
    std::vector<std::string> values;
    for (const auto& [p, v] : movie.sets)
      if (p == path) values.push_back(v);
    return values;
  }
};

}  // namespace tonvale::testing
