#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"
#include "kestra/conversion/albums_of_batch.h"
#include "kestra/conversion/audio_objects.h"
#include "kestra/conversion/batch_driver.h"
#include "kestra/conversion/batch_state.h"
#include "kestra/filelist/file_list.h"
#include "kestra/filelist/listed_paths.h"
#include "kestra/intake/path_intake.h"
#include "kestra/platform/batch_events.h"
#include "kestra/platform/desktop_services.h"
#include "kestra/platform/questions.h"
#include "kestra/settings/settings.h"

namespace tonvale {

// The converter without a face: the list of files, the settings and the
// encoder they configure, the batch and its jobs, driven by typed commands.
// It tells its clients what happens through BatchEvents and asks them its
// questions through Questions. The window's movie adapter is one client, the
// terminal another; neither reaches the other's words.
//
// Everything runs on the thread that calls it (the user-interface thread); a
// batch yields to the event loop through the session while it works, and
// commands that arrive there run to their end before it goes on.
class Converter {
 public:
  // Stores the settings where the next start reads them; returns the names
  // of the settings that could not be stored, empty when all were.
  using SettingsWriter = std::function<std::vector<std::string>(const Settings&)>;

  Converter(Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
            SettingsWriter writeSettings, Questions& questions, DesktopServices desktop);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Creates the reader and the writer and marks the converter idle: from here
  // on a batch can start. The settings' MP3 values reach the encoder with
  // applyMp3Settings.
  void load();

  // Hands the MP3 settings to the encoder settings and the writer. A stored
  // value outside the MP3 tables is told through the desktop's dialogs.
  void applyMp3Settings();

  // --- the list --------------------------------------------------------
  [[nodiscard]] const FileList& files() const { return list_; }
  // Takes paths in through the one intake (absolute against `baseFolder`,
  // folders expanded, each file once) and appends them.
  ListedPaths addPaths(const std::vector<std::string>& paths, WayIn way,
                       const std::string& baseFolder);
  // Only while no batch runs; false when nothing was removed.
  bool remove(std::size_t position);
  void clear();

  // --- the options -----------------------------------------------------
  [[nodiscard]] const Settings& settings() const { return settings_; }
  // Changes settings in memory for the batches to come: the values with a
  // range are brought into it, and the MP3 values reach the encoder.
  void changeSettings(const std::function<void(Settings&)>& change);
  // In plain words what the MP3 encoder will write with the settings now.
  [[nodiscard]] std::string encoderDescription() const;

  // --- the batch -------------------------------------------------------
  // Told of every batch, in the order added; listeners outlive the converter.
  void addListener(BatchEvents& listener) { driver_.addListener(listener); }
  // Converts the list from its first file; only while idle. Returns when the
  // batch has ended (or stalled after a failure, waiting for a cancel).
  void start();
  // Stops the running batch: the files in progress are not written.
  void cancel();
  [[nodiscard]] bool idle() const { return batch_.isIdle; }

  // --- the settings store ----------------------------------------------
  // Stores the settings; the names of those that could not be stored.
  [[nodiscard]] std::vector<std::string> saveSettings();
  // Lets go of every file before the process ends: files converting side by
  // side stop, and an unfinished output is discarded, never left behind.
  void release();

  // The pieces the window's movie adapter works on directly.
  [[nodiscard]] FileList& list() { return list_; }
  [[nodiscard]] BatchState& batchState() { return batch_; }
  [[nodiscard]] const BatchState& batchState() const { return batch_; }
  [[nodiscard]] AudioObjects& audio() { return audio_; }
  [[nodiscard]] BatchDriver& batch() { return driver_; }
  [[nodiscard]] audio::Mp3EncoderSettings& encoderSettings() { return encoderSettings_; }

 private:
  FileOutcome runJob(const audio::OutputFormat& format, const std::string& path);
  WorkerJob makeWorkerJob(const audio::OutputFormat& format, const std::string& path);

  Settings& settings_;
  audio::Mp3EncoderSettings& encoderSettings_;
  SettingsWriter writeSettings_;
  Questions& questions_;
  DesktopServices desktop_;

  FileList list_;
  AudioObjects audio_;
  BatchState batch_;
  AlbumsOfBatch albums_{list_, settings_};
  BatchDriver driver_;
};

}  // namespace tonvale
