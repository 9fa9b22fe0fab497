#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "install/handler_registration.h"
#include "install/installer_identity.h"
#include "install/installer_run.h"
#include "registry/custom_registry.h"
#include "registry/hive_file_backend.h"
#include "tests/install/recording_installer_desktop.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::testing {

// A real hive file in a temporary folder, with the installer's registry
// module and a recording desktop over it, and the helpers the scenarios use
// to arrange and inspect what a file manager's registry would hold.
class InstallerHive {
 public:
  TemporaryFolder folder;
  std::string path = folder.file("registry.reg");
  std::unique_ptr<registry::RegistryBackend> backend = registry::openHiveFile(path);
  RecordingInstallerDesktop desktop;
  registry::InstallRegistry registry{*backend,
                                     [this](const std::string& text, const std::string& caption) {
                                       desktop.messageBox(text, caption);
                                     }};

  // Runs the program's logic on one command text against this hive.
  void run(const std::string& commandText) {
    install::runInstaller(
        commandText, [this] { return registry::openHiveFile(path); }, desktop);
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
    if (backend->openKey(registry::classesRoot, classesRootSubKey, registry::keyRead, key) !=
        registry::success)
      return false;
    backend->closeKey(key);
    return true;
  }

  // What the file holds, to prove that a run wrote nothing at all.
  struct Snapshot {
    std::string bytes;
    std::filesystem::file_time_type modified;
    bool operator==(const Snapshot&) const = default;
  };
  [[nodiscard]] Snapshot snapshot() const {
    std::ifstream in(path, std::ios::binary);
    return {std::string(std::istreambuf_iterator<char>(in), {}),
            std::filesystem::last_write_time(path)};
  }
};

}  // namespace tonvale::testing
