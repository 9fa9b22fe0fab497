#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"
#include "kestra/converter/converter.h"
#include "kestra/filelist/listed_paths.h"
#include "kestra/platform/desktop_services.h"
#include "kestra/platform/questions.h"
#include "kestra/settings/settings.h"
#include "kestra/settings/settings_store.h"
#include "registry/custom_registry.h"
#include "registry/registry_backend.h"

namespace tonvale::cli {

// The converter put together for the terminal, on the same hive as the
// desktop program: its settings read as a start of the window reads them,
// the paths taken in by the one intake, the batch driven by the converter's
// own commands.
class TerminalConverter {
 public:
  TerminalConverter(std::unique_ptr<registry::RegistryBackend> hive, DesktopServices desktop,
                    Questions& questions);
  TerminalConverter(const TerminalConverter&) = delete;
  TerminalConverter& operator=(const TerminalConverter&) = delete;

  // Creates the settings keys, reads the settings, configures the encoder
  // and lists the paths (named ones, against this process's folder).
  ListedPaths start(const std::vector<std::string>& paths);

  [[nodiscard]] Converter& converter() { return converter_; }
  [[nodiscard]] const FileList& fileList() const { return converter_.files(); }
  [[nodiscard]] const Settings& settings() const { return settings_; }

 private:
  std::unique_ptr<registry::RegistryBackend> hive_;
  registry::KestraRegistry registry_;
  SettingsStore settingsStore_;
  Settings settings_;
  audio::Mp3EncoderSettings encoderSettings_;
  Converter converter_;
};

}  // namespace tonvale::cli
