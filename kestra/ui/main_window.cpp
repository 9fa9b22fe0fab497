#include "kestra/ui/main_window.h"

#include <memory>
#include <string>
#include <utility>

#include "kestra/settings/program_identity.h"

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

// Told at quit when the settings file could not take the settings: the next
// start would otherwise silently come up with the old ones.
std::string settingsNotStoredText(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return "The settings could not be saved (" + list +
         "). The next start uses the settings saved before. The settings file or its folder "
         "may be read-only, or the disk full.";
}

}  // namespace

MainWindow::MainWindow(Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
                       SettingsWriter writeSettings, Player& movie, DesktopServices desktop)
    : settings_(settings),
      writeSettings_(std::move(writeSettings)),
      movie_(movie),
      desktop_(desktop),
      listPanel_(list_, movie, desktop.dialogs),
      options_(settings, encoderSettings, audio_, movie, desktop.dialogs),
      outcomeView_(list_, movie),
      progressView_(movie, desktop.window),
      driver_(list_, listPanel_, batch_, movie, desktop, settings,
              [this](const OutputFormat& format, const std::string& path) {
                return runJob(format, path);
              }),
      dispatcher_(CommandTargets{
          .options = options_,
          .files = listPanel_,
          .batch = driver_,
          .batchState = batch_,
          .movie = movie,
          .desktop = desktop,
          .saveSettings = [this] { saveSettings(); },
          .dragWindow = [this] { dragWindow(); },
      }) {
  driver_.runFilesSideBySide([this](const OutputFormat& format, const std::string& path) {
    return makeWorkerJob(format, path);
  });
  // The albums first: a batch's jobs need them from its start.
  driver_.addListener(albums_);
  driver_.addListener(outcomeView_);
  driver_.addListener(progressView_);
}

void MainWindow::load() {
  if (desktop_.session.anotherCopyRunning()) desktop_.session.endProcess();

  const std::string folder = desktop_.session.programFolder() + "/";
  movie_.setPlacement(playerLeft, playerTop, playerWidth, playerHeight);
  movie_.loadMovie(0, folder + movieFileName);
  desktop_.window.applySkin(folder + skinFileName, skinPartName);
  desktop_.window.showSplash(folder + splashFileName);

  audio_.read = std::make_unique<audio::AudioFile>();
  audio_.write = std::make_unique<audio::AudioFile>();

  options_.pushSettingsToMovie();
  // The output settings stay as they were read: the movie has just been shown
  // them, and a conversion must write where the panel says it will.
  batch_.isIdle = true;
}

void MainWindow::saveSettings() {
  const std::vector<std::string> notStored = writeSettings_(settings_);
  settingsStored_ = notStored.empty();
  if (!settingsStored_) {
    desktop_.dialogs.messageBox(settingsNotStoredText(notStored), MessageButtons::ok,
                                MessageIcon::warning, programTitle);
  }
  // Closing lets go of the files (an unfinished output is discarded, not
  // left half-written); the objects' memory goes with the process.
  driver_.abandonRunningFiles();
  if (audio_.write) audio_.write->close();
  if (audio_.read) audio_.read->close();
  desktop_.session.endProcess();
}

void MainWindow::dragWindow() {
  desktop_.window.startWindowDrag();
}

FileOutcome MainWindow::runJob(const OutputFormat& format, const std::string& path) {
  ConversionContext context{desktop_.dialogs, desktop_.session, settings_, *audio_.read,
                            *audio_.write,    batch_,           driver_,   albums_.current()};
  return convertFile(format, path, context);
}

WorkerJob MainWindow::makeWorkerJob(const OutputFormat& format, const std::string& path) {
  auto read = std::make_shared<audio::AudioFile>();
  auto write = std::make_shared<audio::AudioFile>();
  write->useEncoderSettingsOf(*audio_.write);
  return [format, path, settings = settings_, read, write, albums = albums_.current()](
             Dialogs& dialogs, Session& session, BatchState& batch, ProgressReporter& progress) {
    ConversionContext context{dialogs, session, settings, *read, *write, batch, progress, albums};
    return convertFile(format, path, context);
  };
}

}  // namespace tonvale
