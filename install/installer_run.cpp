#include "install/installer_run.h"

#include <algorithm>
#include <cctype>

#include "install/handler_registration.h"
#include "registry/custom_registry.h"

namespace tonvale::install {

std::string commandTextFromArguments(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

InstallerSwitch switchFromCommandText(std::string_view commandText) {
  std::string lowered(commandText);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lowered == "-i") return InstallerSwitch::install;
  if (lowered == "-u") return InstallerSwitch::uninstall;
  return InstallerSwitch::none;
}

void runInstaller(std::string_view commandText, const RegistryOpener& openRegistry,
                  InstallerDesktop& desktop, const SwitchFollowUp& followUp) {
  const InstallerSwitch chosen = switchFromCommandText(commandText);
  if (chosen == InstallerSwitch::none) return;

  const std::unique_ptr<registry::RegistryBackend> backend = openRegistry();
  const registry::InstallRegistry registry(
      *backend, [&desktop](const std::string& text, const std::string& caption) {
        desktop.messageBox(text, caption);
      });
  const HandlerRegistration registration(registry, desktop);

  if (chosen == InstallerSwitch::install) {
    registration.registerHandlers();
    if (followUp) followUp(chosen);
    desktop.showHowToWindow();
  } else {
    registration.unregisterHandlers();
    if (followUp) followUp(chosen);
  }
}

}  // namespace tonvale::install
