#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"
#include "kestra/conversion/batch_state.h"
#include "kestra/conversion/question_boxes.h"
#include "kestra/converter/converter.h"
#include "kestra/filelist/file_list.h"
#include "kestra/filelist/file_list_panel.h"
#include "kestra/platform/desktop_services.h"
#include "kestra/platform/player.h"
#include "kestra/settings/settings.h"
#include "kestra/ui/command_dispatcher.h"
#include "kestra/ui/movie_batch_end.h"
#include "kestra/ui/option_panels.h"
#include "kestra/ui/outcome_view.h"
#include "kestra/ui/progress_view.h"

namespace tonvale {

// The converter's one window, as far as it is not drawing: the movie's
// adapter over the converter. It owns the converter (the list, the audio
// objects, the batch and job state) and the pieces that turn the movie's
// commands into the converter's and its events into the movie's variables.
// The host shows the window, delivers the player's events to events(), drops
// to files().addDroppedFiles, and asks swallowsMouseButton (mouse_filter.h)
// about the movie's mouse buttons.
class MainWindow {
 public:
  using SettingsWriter = Converter::SettingsWriter;

  // `questions`: who answers the batch's questions; none for the window's own
  // message boxes.
  MainWindow(Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
             SettingsWriter writeSettings, Player& movie, DesktopServices desktop,
             Questions* questions = nullptr);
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
  [[nodiscard]] const FileList& fileList() const { return converter_.files(); }
  [[nodiscard]] const BatchState& batchState() const { return converter_.batchState(); }
  [[nodiscard]] audio::AudioFile& audioWrite() { return *converter_.audio().write; }
  [[nodiscard]] OptionPanels& options() { return options_; }
  [[nodiscard]] Converter& converter() { return converter_; }

  // Another listener of every batch (a front end's own display); it must
  // outlive the window. The movie and the bars are always told.
  void addBatchListener(BatchEvents& listener) { converter_.addListener(listener); }

 private:
  Player& movie_;
  DesktopServices desktop_;
  QuestionBoxes questionBoxes_;
  Converter converter_;
  bool settingsStored_ = true;

  FileListPanel listPanel_;
  OptionPanels options_;
  OutcomeView outcomeView_;
  ProgressView progressView_;
  MovieBatchEnd movieBatchEnd_;
  CommandDispatcher dispatcher_;
};

}  // namespace tonvale
