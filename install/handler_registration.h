#pragma once

#include <optional>
#include <string>
#include <vector>

#include "install/converter_verb.h"
#include "install/installer_desktop.h"
#include "registry/custom_registry.h"

namespace tonvale::install {

// The file class given to an extension that has none of its own.
inline constexpr const char* productFileClass = "TonvaleConversion.File";
inline constexpr const char* productFileClassDescription = "TonvaleConversion file";

inline constexpr const char* confirmationText =
    "Right-click context menus have now been set.  Right click on any mpeg media (i.e mp3s) or "
    "wav file and select \"Convert to ....\".";

// Shown instead of the confirmation when, after writing, a handler key still
// does not name our handler. What to do about it depends on the registry's
// platform, so each platform's source says it.
extern const char* const registrationFailedText;

// "HKEY_CLASSES_ROOT\" + class + "\ShellEx\ContextMenuHandlers\VeltroShl".
[[nodiscard]] std::string handlerKeyPath(const std::string& fileClass);

// Attaches the product's context-menu handler to the file classes of the
// extensions of the convertible types (filetypes/convertible_types.h) and remembers which classes
// carry it, so that the handler can be detached from exactly those classes again. Registry writes
// and deletions fail silently; only registerHandlers talks to the user. With a verb, the verb
// rides along: written, checked and removed with each handler key.
class HandlerRegistration {
 public:
  HandlerRegistration(const registry::InstallRegistry& registry, InstallerDesktop& desktop,
                      std::optional<ConverterVerb> verb = std::nullopt);

  // The classes remembered by the last registration: "ContextMenu1" up to
  // the first entry that cannot be read.
  [[nodiscard]] std::vector<std::string> loadStoredClasses() const;

  // The file classes of the convertible types' extensions, each once, in
  // the table's order. Gives an extension without a class the product's file class.
  [[nodiscard]] std::vector<std::string> collectFileClasses() const;

  // Leaves an up-to-date registration alone; otherwise registers anew and
  // confirms with a message box.
  void registerHandlers() const;

  // Replaces the registration by one for the given classes.
  void writeHandlers(const std::vector<std::string>& fileClasses) const;

  // Removes the handler keys of the remembered classes and the list itself.
  void unregisterHandlers() const;

 private:
  [[nodiscard]] bool isUpToDate(const std::vector<std::string>& stored,
                                const std::vector<std::string>& current) const;
  [[nodiscard]] bool handlerIsAttached(const std::string& fileClass) const;

  const registry::InstallRegistry& registry_;
  InstallerDesktop& desktop_;
  std::optional<ConverterVerb> verb_;
};

}  // namespace tonvale::install
