/*
 * Builds the terminal's converter on a registry hive and starts it: the constructor wires the
 * registry, settings store and converter together, and start prepares keys, settings and encoder
 * before listing the paths.
 */
#include "cli/terminal_converter.h"

#include <utility>

#include "kestra/settings/program_identity.h"

namespace tonvale::cli {

TerminalConverter::TerminalConverter(std::unique_ptr<registry::RegistryBackend> hive,
                                     DesktopServices desktop, Questions& questions)
    : hive_(std::move(hive)),
      registry_(*hive_,
                [&dialogs = desktop.dialogs](const std::string& text, const std::string& caption) {
                  dialogs.messageBox(text, MessageButtons::ok, MessageIcon::none, caption);
                }),
      settingsStore_(registry_),
      converter_(
          settings_, encoderSettings_,
          [this](const Settings& settings) { return settingsStore_.write(settings); }, questions,
          desktop) {}

ListedPaths TerminalConverter::start(const std::vector<std::string>& paths) {
  registry_.createKey(productKeyPath);
  registry_.createKey(settingsKeyPath);
  settings_ = settingsStore_.read();
  converter_.load();
  converter_.applyMp3Settings();
  return converter_.addPaths(paths, WayIn::named, currentFolder());
}

}  // namespace tonvale::cli
