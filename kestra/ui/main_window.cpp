#include "kestra/ui/main_window.h"

#include <memory>
#include <string>
#include <utility>

#include "kestra/settings/program_identity.h"
#include "kestra/settings/settings_store.h"

namespace tonvale {
namespace {

// The player's place in the window, in twips: it starts above and left of the
// client area so that the movie's own margin falls outside the window.
constexpr double playerLeft = -700;
constexpr double playerTop = -300;
constexpr double playerWidth = 10000;
constexpr double playerHeight = 7700;

constexpr const char* skinFileName = "mask.skn";
constexpr const char* skinPartName = "Main";
constexpr const char* splashFileName = "mp3_splash.spl";

}  // namespace

MainWindow::MainWindow(Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
                       SettingsWriter writeSettings, Player& movie, DesktopServices desktop,
                       Questions* questions)
    : movie_(movie),
      desktop_(desktop),
      questionBoxes_(desktop.dialogs),
      converter_(settings, encoderSettings, std::move(writeSettings),
                 questions != nullptr ? *questions : questionBoxes_, desktop),
      listPanel_(converter_.list(), movie, desktop.dialogs),
      options_(settings, encoderSettings, converter_.audio(), movie, desktop.dialogs),
      outcomeView_(converter_.files(), movie),
      progressView_(movie, desktop.window),
      movieBatchEnd_(listPanel_, movie),
      dispatcher_(CommandTargets{
          .options = options_,
          .files = listPanel_,
          .batch = converter_.batch(),
          .batchState = converter_.batchState(),
          .movie = movie,
          .desktop = desktop,
          .saveSettings = [this] { saveSettings(); },
          .dragWindow = [this] { dragWindow(); },
      }) {
  converter_.addListener(outcomeView_);
  converter_.addListener(progressView_);
  converter_.addListener(movieBatchEnd_);
}

void MainWindow::load() {
  if (desktop_.session.anotherCopyRunning()) desktop_.session.endProcess();

  const std::string folder = desktop_.session.programFolder() + "/";
  movie_.setPlacement(playerLeft, playerTop, playerWidth, playerHeight);
  movie_.loadMovie(0, folder + movieFileName);
  desktop_.window.applySkin(folder + skinFileName, skinPartName);
  desktop_.window.showSplash(folder + splashFileName);

  converter_.load();
  options_.pushSettingsToMovie();
  // The output settings stay as they were read: the movie has just been shown
  // them, and a conversion must write where the panel says it will.
}

void MainWindow::saveSettings() {
  const std::vector<std::string> notStored = converter_.saveSettings();
  settingsStored_ = notStored.empty();
  if (!settingsStored_) {
    desktop_.dialogs.messageBox(settingsNotStoredText(notStored), MessageButtons::ok,
                                MessageIcon::warning, programTitle);
  }
  // Closing lets go of the files (an unfinished output is discarded, not
  // left half-written); the objects' memory goes with the process.
  converter_.release();
  desktop_.session.endProcess();
}

void MainWindow::dragWindow() {
  desktop_.window.startWindowDrag();
}

}  // namespace tonvale
