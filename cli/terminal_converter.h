#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestra/filelist/file_list.h"
#include "kestra/platform/batch_events.h"
#include "kestra/platform/desktop_services.h"
#include "kestra/platform/player.h"
#include "kestra/startup/main_program.h"
#include "registry/registry_backend.h"

namespace tonvale::cli {

// The converter's core put together for the terminal: the desktop program's
// own start, settings, main window logic, file list and batch, on the same
// hive. The terminal plays no movie, so the start does not look for one.
class TerminalConverter {
 public:
  TerminalConverter(std::unique_ptr<registry::RegistryBackend> hive, Player& movie,
                    DesktopServices desktop);
  TerminalConverter(const TerminalConverter&) = delete;
  TerminalConverter& operator=(const TerminalConverter&) = delete;

  // Creates the settings keys, reads the settings, loads the window logic,
  // configures the encoder and lists the paths.
  void start(const std::vector<std::string>& paths);

  // Where the movie's commands go.
  [[nodiscard]] PlayerEvents& events() { return program_.window().events(); }
  [[nodiscard]] std::size_t fileCount() const { return program_.window().fileList().count(); }
  // The listed files with the outcome of the last batch.
  [[nodiscard]] const FileList& fileList() const { return program_.window().fileList(); }
  // Told of every batch's start, each file's outcome and the batch's end.
  void listenToBatches(BatchEvents& listener) { program_.window().addBatchListener(listener); }
  // The settings in force, with this run's options applied.
  [[nodiscard]] const Settings& settings() const { return program_.settings(); }
  // Whether "quit" stored the settings.
  [[nodiscard]] bool settingsStored() const { return program_.window().settingsStored(); }

 private:
  std::unique_ptr<registry::RegistryBackend> hive_;
  MainProgram program_;
};

}  // namespace tonvale::cli
