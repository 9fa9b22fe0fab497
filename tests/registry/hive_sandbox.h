#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "registry/hive_file_backend.h"
#include "tests/registry/registry_sandbox.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::registry {

// A hive file in a fresh folder; it exists only once something was written.
class HiveSandbox final : public RegistrySandbox {
 public:
  HiveSandbox() : hivePath_(folder_.file("registry.reg")), backend_(openHiveFile(hivePath_)) {}

  [[nodiscard]] RegistryBackend& backend() override { return *backend_; }
  [[nodiscard]] std::unique_ptr<RegistryBackend> openAnother() const override {
    return openHiveFile(hivePath_);
  }
  [[nodiscard]] bool untouched() const override { return !std::filesystem::exists(hivePath_); }

  [[nodiscard]] const std::string& hivePath() const { return hivePath_; }
  [[nodiscard]] const testing::TemporaryFolder& folder() const { return folder_; }

 private:
  testing::TemporaryFolder folder_;
  std::string hivePath_;
  std::unique_ptr<RegistryBackend> backend_;
};

}  // namespace tonvale::registry
