#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"
#include "cli/progress_renderer.h"
#include "kestra/platform/desktop.h"
#include "kestra/platform/player.h"
#include "kestra/startup/settings.h"
#include "kestra/startup/settings_store.h"
#include "kestra/ui/main_window.h"
#include "registry/custom_registry.h"
#include "registry/registry_backend.h"

namespace tonvale::cli {

// The converter's core put together for the terminal: the same settings
// store, main window logic, file list and batch as the desktop program, on
// the same hive. It starts as the desktop's Main does, except for the check
// that the movie file is installed: the terminal plays no movie.
class TerminalConverter {
 public:
  TerminalConverter(std::unique_ptr<registry::RegistryBackend> hive, Player& movie,
                    Desktop& desktop);
  TerminalConverter(const TerminalConverter&) = delete;
  TerminalConverter& operator=(const TerminalConverter&) = delete;

  // Creates the settings keys, reads the settings, loads the window logic,
  // configures the encoder and lists the paths.
  void start(const std::vector<std::string>& paths);

  // Where the movie's commands go.
  [[nodiscard]] PlayerEvents& events() { return window_.events(); }
  [[nodiscard]] std::size_t fileCount() const { return window_.fileList().count(); }
  // The file the running batch converts; nothing between batches.
  [[nodiscard]] std::optional<FileInProgress> fileInProgress() const;

 private:
  std::unique_ptr<registry::RegistryBackend> hive_;
  Desktop& desktop_;
  registry::KestraRegistry registry_;
  SettingsStore settingsStore_;
  Settings settings_;
  audio::Mp3EncoderSettings encoderSettings_;
  MainWindow window_;
};

}  // namespace tonvale::cli
