#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"
#include "kestra/conversion/albums_of_batch.h"
#include "kestra/conversion/batch_driver.h"
#include "kestra/conversion/batch_state.h"
#include "kestra/conversion/conversion_job.h"
#include "kestra/filelist/file_list.h"
#include "kestra/filelist/file_list_panel.h"
#include "kestra/platform/desktop_services.h"
#include "kestra/platform/player.h"
#include "kestra/settings/settings.h"
#include "kestra/ui/audio_objects.h"
#include "kestra/ui/command_dispatcher.h"
#include "kestra/ui/option_panels.h"
#include "kestra/ui/outcome_view.h"
#include "kestra/ui/progress_view.h"

namespace tonvale {

// The converter's one window, as far as it is not drawing: it owns the file
// list, the audio objects, the batch and job state, and puts together the
// pieces that act on them. The host shows the window, delivers the player's
// events to events(), drops to files().addDroppedFiles, and asks
// swallowsMouseButton (mouse_filter.h) about the movie's mouse buttons.
class MainWindow {
 public:
  // Stores the settings where the next start reads them; returns the names
  // of the settings that could not be stored, empty when all were.
  using SettingsWriter = std::function<std::vector<std::string>(const Settings&)>;

  MainWindow(Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
             SettingsWriter writeSettings, Player& movie, DesktopServices desktop);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The load handler. Ends the process when another copy runs; otherwise
  // places and loads the movie, the skin and the splash, creates the audio
  // objects, shows the settings in the movie and marks the program idle.
  void load();

  // "quit": stores the settings (and says so when that failed), closes the
  // writer and then the reader (an unfinished output is discarded) and ends
  // the process, also in the middle of a batch.
  void saveSettings();

  // Whether the last "quit" stored the settings; for a front end whose
  // endProcess returns to it.
  [[nodiscard]] bool settingsStored() const { return settingsStored_; }

  // "drag": the window system moves the window with the mouse.
  void dragWindow();

  [[nodiscard]] PlayerEvents& events() { return dispatcher_; }
  [[nodiscard]] FileListPanel& files() { return listPanel_; }
  [[nodiscard]] const FileList& fileList() const { return list_; }
  [[nodiscard]] const BatchState& batchState() const { return batch_; }
  [[nodiscard]] audio::AudioFile& audioWrite() { return *audio_.write; }
  [[nodiscard]] OptionPanels& options() { return options_; }

  // Another listener of every batch (a front end's own display); it must
  // outlive the window. The movie and the bars are always told.
  void addBatchListener(BatchEvents& listener) { driver_.addListener(listener); }

 private:
  FileOutcome runJob(const OutputFormat& format, const std::string& path);
  WorkerJob makeWorkerJob(const OutputFormat& format, const std::string& path);

  Settings& settings_;
  SettingsWriter writeSettings_;
  Player& movie_;
  DesktopServices desktop_;

  FileList list_;
  AudioObjects audio_;
  BatchState batch_;
  bool settingsStored_ = true;

  FileListPanel listPanel_;
  OptionPanels options_;
  OutcomeView outcomeView_;
  ProgressView progressView_;
  AlbumsOfBatch albums_{list_};
  BatchDriver driver_;
  CommandDispatcher dispatcher_;
};

}  // namespace tonvale
