#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "install/converter_verb.h"
#include "install/handler_registration.h"
#include "install/installer_identity.h"
#include "install/installer_run.h"
#include "registry/custom_registry.h"
#include "tests/install/recording_installer_desktop.h"
#include "tests/registry/registry_sandbox.h"

namespace tonvale::testing {

// A registry of the test's own on the platform's real storage (a hive file
// in a temporary folder, or the Windows registry turned aside), with the
// installer's registry module and a recording desktop over it, and the
// helpers the scenarios use to arrange and inspect what a file manager's
// registry would hold.
class InstallerHive {
  // First, because the module below works on it.
  std::unique_ptr<registry::RegistrySandbox> sandbox_;

 public:
  explicit InstallerHive(
      std::unique_ptr<registry::RegistrySandbox> sandbox = registry::makeRegistrySandbox())
      : sandbox_(std::move(sandbox)) {}

  RecordingInstallerDesktop desktop;
  // The verb that runs ride along with, if any.
  std::optional<install::ConverterVerb> verb;
  registry::InstallRegistry registry{sandbox_->backend(),
                                     [this](const std::string& text, const std::string& caption) {
                                       desktop.messageBox(text, caption);
                                     }};

  // Runs the program's logic on one command text against this registry.
  int run(const std::string& commandText) {
    return install::runInstaller(
        commandText, [this] { return sandbox_->openAnother(); }, desktop, {}, verb);
  }

  void setClass(const std::string& extension, const std::string& fileClass) {
    registry.createKey("HKEY_CLASSES_ROOT\\" + extension);
    registry.setValue("HKEY_CLASSES_ROOT\\" + extension, "", fileClass);
  }
  void createListKey() { registry.createKey(install::listKeyPath); }
  void storeEntry(int number, const std::string& fileClass) {
    registry.setValue(install::listKeyPath, "ContextMenu" + std::to_string(number), fileClass);
  }
  void attachHandler(const std::string& fileClass, const std::string& value) {
    registry.createKey(install::handlerKeyPath(fileClass));
    registry.setValue(install::handlerKeyPath(fileClass), "", value);
  }

  [[nodiscard]] std::string read(const std::string& keyPath, const std::string& name = "") const {
    return registry.readValue(keyPath, name);
  }
  [[nodiscard]] std::string handlerOf(const std::string& fileClass) const {
    return read(install::handlerKeyPath(fileClass));
  }
  [[nodiscard]] std::string entry(int number) const {
    return read(install::listKeyPath, "ContextMenu" + std::to_string(number));
  }
  [[nodiscard]] std::vector<std::string> storedEntries() const {
    std::vector<std::string> entries;
    for (int n = 1; entry(n) != "Error"; ++n) entries.push_back(entry(n));
    return entries;
  }
  [[nodiscard]] bool keyExists(const std::string& classesRootSubKey) const {
    registry::KeyHandle key = 0;
    if (sandbox_->backend().openKey(registry::classesRoot, classesRootSubKey, registry::keyRead,
                                    key) != registry::success)
      return false;
    sandbox_->backend().closeKey(key);
    return true;
  }
  // True while nothing at all has been written.
  [[nodiscard]] bool untouched() const { return sandbox_->untouched(); }

  // To prove that a run wrote nothing at all.
  [[nodiscard]] std::unique_ptr<registry::RegistrySandbox::WriteWatch> watchWrites() const {
    return sandbox_->watchWrites();
  }
};

}  // namespace tonvale::testing
