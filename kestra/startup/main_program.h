#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"
#include "kestra/platform/desktop_services.h"
#include "kestra/platform/instance_handoff.h"
#include "kestra/platform/player.h"
#include "kestra/settings/settings.h"
#include "kestra/settings/settings_store.h"
#include "kestra/ui/main_window.h"
#include "registry/custom_registry.h"
#include "registry/registry_backend.h"

namespace tonvale {

// The converter's process-wide parts and its start (Main). A front end
// creates its player and desktop, creates this, connects the player's events
// to window().events(), and calls start(); its event loop runs afterwards.
// Everything here lives until the process ends.
class MainProgram {
 public:
  // Whether the front end plays the movie file beside the program. A front
  // end that draws no movie (the terminal) starts without looking for it.
  enum class MovieFile { required, notPlayed };

  // `handoff`: how the files of a later start reach this copy, and this
  // start's files a copy that runs already; none for a front end that keeps
  // a list of its own per run (the terminal).
  // `questions`: who answers the batch's questions, none for the window's
  // message boxes.
  MainProgram(registry::RegistryBackend& registryBackend, Player& movie, DesktopServices desktop,
              InstanceHandoff* handoff = nullptr, Questions* questions = nullptr);
  MainProgram(const MainProgram&) = delete;
  MainProgram& operator=(const MainProgram&) = delete;

  // Creates the settings keys, ends the process with a message when the movie
  // is missing, hands the command line's files to a copy that runs already
  // and ends (telling the user when that copy does not take them), reads the
  // settings, loads the main window (which ends the process when another copy
  // runs) and configures the encoder. When the command line named files,
  // they are listed before `showWindow` runs and sent to the movie after it.
  // From then on the files of later starts are added to the list.
  void start(const std::vector<std::string>& commandLinePaths,
             const std::function<void()>& showWindow, MovieFile movieFile = MovieFile::required);

  [[nodiscard]] MainWindow& window() { return window_; }
  [[nodiscard]] const MainWindow& window() const { return window_; }
  [[nodiscard]] const Settings& settings() const { return settings_; }

 private:
  void loadSettings();
  void handOverToRunningCopy(const std::vector<std::string>& paths);

  DesktopServices desktop_;
  InstanceHandoff* handoff_;
  registry::KestraRegistry registry_;
  SettingsStore settingsStore_;
  Settings settings_;
  audio::Mp3EncoderSettings encoderSettings_;
  MainWindow window_;
};

}  // namespace tonvale
