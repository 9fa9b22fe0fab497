#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "registry/custom_registry.h"
#include "registry/hive_file_backend.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::registry {

struct Notice {
  std::string text;
  std::string caption;
  bool operator==(const Notice&) const = default;
};

// A real hive file in a fresh folder, a backend over it and both variants of
// the module, with the format messages they show recorded.
class RegistryFixture {
 public:
  RegistryFixture()
      : hivePath_(folder_.file("registry.reg")),
        backend_(openHiveFile(hivePath_)),
        install_(*backend_, recorder()),
        kestra_(*backend_, recorder()) {}

  [[nodiscard]] const std::string& hivePath() const { return hivePath_; }
  [[nodiscard]] const testing::TemporaryFolder& folder() const { return folder_; }
  [[nodiscard]] RegistryBackend& backend() { return *backend_; }
  [[nodiscard]] const InstallRegistry& install() const { return install_; }
  [[nodiscard]] const KestraRegistry& kestra() const { return kestra_; }
  [[nodiscard]] const std::vector<Notice>& notices() const { return *notices_; }

  [[nodiscard]] std::string hiveText() const { return readFile(hivePath_); }
  void writeHive(const std::string& text) const {
    std::ofstream(hivePath_, std::ios::binary) << text;
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  FormatNotice recorder() {
    return [notices = notices_](const std::string& text, const std::string& caption) {
      notices->push_back({text, caption});
    };
  }

  testing::TemporaryFolder folder_;
  std::string hivePath_;
  std::shared_ptr<std::vector<Notice>> notices_ = std::make_shared<std::vector<Notice>>();
  std::unique_ptr<RegistryBackend> backend_;
  InstallRegistry install_;
  KestraRegistry kestra_;
};

}  // namespace tonvale::registry
