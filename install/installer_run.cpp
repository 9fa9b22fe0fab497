/*
 * Recognises the switch in the command text, does the registry work for it, runs the follow-up and
 * works out the exit status. For "-i", every message box raised by the registry or by
 * HandlerRegistration goes into a HeldBoxes, which keeps it until the follow-up's problems are
 * known, and only then is it replayed on the real desktop. For "-u", boxes go straight through.
 * The registry is opened only after a switch has been recognised.
 */
#include "install/installer_run.h"

#include <algorithm>
#include <cctype>

#include "common/text_case.h"
#include "install/handler_registration.h"
#include "install/installer_identity.h"
#include "registry/custom_registry.h"

namespace tonvale::install {
namespace {

// Keeps the registration's message boxes until the file-manager entries are
// written too, so that a confirmation is shown only once it is true.
class HeldBoxes : public InstallerDesktop {
 public:
  // Terminal lines and the how-to window pass straight through; only message boxes wait.
  explicit HeldBoxes(InstallerDesktop& desktop) : desktop_(desktop) {}

  void messageBox(const std::string& text, const std::string& caption) override {
    held.emplace_back(text, caption);
  }
  void terminalLine(const std::string& text) override { desktop_.terminalLine(text); }
  void showHowToWindow() override { desktop_.showHowToWindow(); }

  std::vector<std::pair<std::string, std::string>> held;  // text, caption

 private:
  InstallerDesktop& desktop_;
};

std::vector<std::string> followingUp(const SwitchFollowUp& followUp, InstallerSwitch chosen) {
  return followUp ? followUp(chosen) : std::vector<std::string>{};
}

}  // namespace

std::string commandTextFromArguments(int argc, const char* const* argv) {
  std::string text;
  // Starts at 1 to skip the program's name, so an argc of 1 gives empty text, which is no switch.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

InstallerSwitch switchFromCommandText(std::string_view commandText) {
  const std::string lowered = asciiLowerCase(commandText);
  if (lowered == "-i") return InstallerSwitch::install;
  if (lowered == "-u") return InstallerSwitch::uninstall;
  return InstallerSwitch::none;
}

int runInstaller(std::string_view commandText, const RegistryOpener& openRegistry,
                 InstallerDesktop& desktop, const SwitchFollowUp& followUp,
                 const std::optional<ConverterVerb>& verb) {
  const InstallerSwitch chosen = switchFromCommandText(commandText);
  if (chosen == InstallerSwitch::none) return 0;

  HeldBoxes boxes(desktop);
  // Only install holds its boxes, since only install ends with a confirmation that could be false.
  InstallerDesktop& shown = chosen == InstallerSwitch::install ? boxes : desktop;
  const std::unique_ptr<registry::RegistryBackend> backend = openRegistry();
  const registry::InstallRegistry registry(
      *backend, [&shown](const std::string& text, const std::string& caption) {
        shown.messageBox(text, caption);
      });
  const HandlerRegistration registration(registry, shown, verb);

  if (chosen == InstallerSwitch::uninstall) {
    registration.unregisterHandlers();
    // The exit status comes from the follow-up's problems alone; nothing from unregistering the
    // handlers is counted.
    return followingUp(followUp, chosen).empty() ? 0 : 1;
  }

  registration.registerHandlers();
  const std::vector<std::string> problems = followingUp(followUp, chosen);
  bool failed = !problems.empty();
  // Replays the boxes in the order they were raised. For example, with no problems and held =
  // [confirmation], the confirmation is shown and the status is 0; with one problem, the
  // confirmation is skipped and the status is 1.
  for (const auto& [text, caption] : boxes.held) {
    // "have now been set" would not be true: what failed is shown instead.
    if (text == confirmationText && failed) continue;
    if (text == registrationFailedText) failed = true;
    desktop.messageBox(text, caption);
  }
  if (!problems.empty()) {
    std::string text;
    // Joins the problems with newlines into one box, so problems "a" and "b" give "a\nb".
    for (const std::string& problem : problems) text += (text.empty() ? "" : "\n") + problem;
    desktop.messageBox(text, programTitle);
  }
  // Shown even after a failure, once every box has been closed.
  desktop.showHowToWindow();
  return failed ? 1 : 0;
}

}  // namespace tonvale::install
