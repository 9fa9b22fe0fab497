#include "kestra/startup/main_program.h"

#include "kestra/conversion/mp3_settings.h"
#include "kestra/intake/path_intake.h"
#include "kestra/platform/file_system.h"
#include "kestra/settings/program_identity.h"

namespace tonvale {

namespace {

// The paths named one a line; a long selection is cut short.
std::string pathLines(const std::vector<std::string>& paths) {
  constexpr std::size_t shown = 10;
  std::string lines;
  for (std::size_t i = 0; i < paths.size() && i < shown; ++i) lines += "\n" + paths[i];
  if (paths.size() > shown) {
    lines += "\n(and " + std::to_string(paths.size() - shown) + " more)";
  }
  return lines;
}

}  // namespace

MainProgram::MainProgram(registry::RegistryBackend& registryBackend, Player& movie,
                         DesktopServices desktop, InstanceHandoff* handoff, Questions* questions)
    : desktop_(desktop),
      handoff_(handoff),
      registry_(registryBackend,
                [&dialogs = desktop.dialogs](const std::string& text, const std::string& caption) {
                  dialogs.messageBox(text, MessageButtons::ok, MessageIcon::none, caption);
                }),
      settingsStore_(registry_),
      window_(
          settings_, encoderSettings_,
          [this](const Settings& settings) { return settingsStore_.write(settings); }, movie,
          desktop, questions) {}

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

  if (handoff_ != nullptr && !commandLinePaths.empty()) {
    // The running copy's folder may be another than this start's, so the
    // paths travel resolved against this one.
    std::vector<std::string> resolved;
    const std::string here = currentFolder();
    for (const std::string& path : commandLinePaths) resolved.push_back(listPath(path, here));
    handOverToRunningCopy(resolved);
  }

  loadSettings();

  if (commandLinePaths.empty()) {
    showWindow();
  } else {
    window_.files().intilaizeForm(commandLinePaths);
    showWindow();
    window_.files().updateFlashList();
  }
  // Handed files come in as named ones: each once, a folder expanded, then
  // the list goes to the movie. A running batch takes them in as it reaches
  // them, since it goes on until the end of the list.
  if (handoff_ != nullptr) {
    handoff_->receive(
        [this](const std::vector<std::string>& paths) { window_.files().addHandedFiles(paths); });
  }
}

void MainProgram::handOverToRunningCopy(const std::vector<std::string>& paths) {
  const InstanceHandoff::Outcome outcome = handoff_->handOver(paths);
  if (outcome == InstanceHandoff::Outcome::firstCopy) return;
  if (outcome == InstanceHandoff::Outcome::notAnswering) {
    desktop_.dialogs.messageBox(
        "Tonvale Converter is already open but did not answer, so these files were not added to "
        "its list:" +
            pathLines(paths) +
            "\n\nWait until it answers again, or close it, then open the files once more.",
        MessageButtons::ok, MessageIcon::warning, programTitle);
  } else if (outcome == InstanceHandoff::Outcome::unconfirmed) {
    desktop_.dialogs.messageBox(
        "These files were handed to the open Tonvale Converter, but it did not confirm that it "
        "added them to its list:" +
            pathLines(paths) + "\n\nLook at its list before you open them once more.",
        MessageButtons::ok, MessageIcon::warning, programTitle);
  }
  desktop_.session.endProcess();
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
