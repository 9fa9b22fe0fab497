#include "kestra/startup/main_program.h"

#include "kestra/conversion/mp3_settings.h"
#include "kestra/platform/file_system.h"
#include "kestra/settings/program_identity.h"

namespace tonvale {

MainProgram::MainProgram(registry::RegistryBackend& registryBackend, Player& movie,
                         DesktopServices desktop)
    : desktop_(desktop),
      registry_(registryBackend,
                [&dialogs = desktop.dialogs](const std::string& text, const std::string& caption) {
                  dialogs.messageBox(text, MessageButtons::ok, MessageIcon::none, caption);
                }),
      settingsStore_(registry_),
      window_(
          settings_, encoderSettings_,
          [this](const Settings& settings) { settingsStore_.write(settings); }, movie, desktop) {}

void MainProgram::start(const std::vector<std::string>& commandLinePaths,
                        const std::function<void()>& showWindow, MovieFile movieFile) {
  registry_.createKey(productKeyPath);
  registry_.createKey(settingsKeyPath);

  // The movie is the whole user interface; without it there is nothing to
  // show. This is the installation's only check.
  if (movieFile == MovieFile::required &&
      !file_system::fileExists(desktop_.session.programFolder() + "/" + movieFileName)) {
    desktop_.dialogs.messageBox("The skin file not found Please reinstall the program",
                                MessageButtons::ok, MessageIcon::error, programTitle);
    desktop_.session.endProcess();
  }

  loadSettings();

  if (commandLinePaths.empty()) {
    showWindow();
    return;
  }
  window_.files().intilaizeForm(commandLinePaths);
  showWindow();
  window_.files().updateFlashList();
}

void MainProgram::loadSettings() {
  settings_ = settingsStore_.read();
  window_.load();
  applyMp3Settings(settings_, encoderSettings_, window_.audioWrite(), desktop_.dialogs);
  // The line the load showed described the encoder before the stored
  // settings reached it.
  window_.options().sendEncoderLine();
}

}  // namespace tonvale
