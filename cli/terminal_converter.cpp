#include "cli/terminal_converter.h"

#include "kestra/conversion/mp3_settings.h"
#include "kestra/startup/program_identity.h"

namespace tonvale::cli {

TerminalConverter::TerminalConverter(std::unique_ptr<registry::RegistryBackend> hive, Player& movie,
                                     Desktop& desktop)
    : hive_(std::move(hive)),
      desktop_(desktop),
      registry_(*hive_,
                [&desktop](const std::string& text, const std::string& caption) {
                  desktop.messageBox(text, MessageButtons::ok, MessageIcon::none, caption);
                }),
      settingsStore_(registry_),
      window_(
          settings_, encoderSettings_,
          [this](const Settings& settings) { settingsStore_.write(settings); }, movie, desktop) {}

void TerminalConverter::start(const std::vector<std::string>& paths) {
  registry_.createKey(productKeyPath);
  registry_.createKey(settingsKeyPath);
  settings_ = settingsStore_.read();
  window_.load();
  applyMp3Settings(settings_, encoderSettings_, window_.audioWrite(), desktop_);
  if (paths.empty()) return;
  window_.files().intilaizeForm(paths);
  window_.files().updateFlashList();
}

std::optional<FileInProgress> TerminalConverter::fileInProgress() const {
  const BatchState& batch = window_.batchState();
  const FileList& list = window_.fileList();
  if (batch.isIdle || batch.convertIndex < 1 ||
      static_cast<std::size_t>(batch.convertIndex) > list.count()) {
    return std::nullopt;
  }
  const auto position = static_cast<std::size_t>(batch.convertIndex);
  return FileInProgress{position, list.count(), list.at(position)};
}

}  // namespace tonvale::cli
