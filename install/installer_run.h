#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/converter_verb.h"
#include "install/installer_desktop.h"
#include "registry/registry_backend.h"

namespace tonvale::install {

enum class InstallerSwitch { none, install, uninstall };

// The argument text after the program's name as one text. The platform hands
// the arguments over split; joining them with single blanks gives back what
// the user typed, so "-i x" stays one text that is not a switch.
[[nodiscard]] std::string commandTextFromArguments(int argc, const char* const* argv);

// "-i" or "-u" in any letter case, and only when the whole text is the
// switch; anything else (including "/i" and "-i x") is no switch.
[[nodiscard]] InstallerSwitch switchFromCommandText(std::string_view commandText);

// Opens the registry; called only when a switch asks for registry work.
using RegistryOpener = std::function<std::unique_ptr<registry::RegistryBackend>()>;

// Work that follows the registry's for a switch, before anything is
// confirmed (the entries that the file managers of a Linux desktop read). It
// tells the terminal what it did and gives back what failed, one
// "Error N: ..." line each.
using SwitchFollowUp = std::function<std::vector<std::string>(InstallerSwitch)>;

// The program's work for one command text: "-i" registers the handlers and
// the follow-up's entries, confirms once all of them are in place (or shows
// what failed instead) and then shows the how-to window; "-u" unregisters
// them; anything else does nothing at all. The exit status: 0, or 1 when
// something could not be written. A verb, where the platform has one, is
// registered and removed with the handler (see HandlerRegistration).
int runInstaller(std::string_view commandText, const RegistryOpener& openRegistry,
                 InstallerDesktop& desktop, const SwitchFollowUp& followUp = {},
                 const std::optional<ConverterVerb>& verb = std::nullopt);

}  // namespace tonvale::install
