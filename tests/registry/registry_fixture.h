#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/registry/hive_sandbox.h"
#include "tests/registry/sandbox_fixture.h"

namespace tonvale::registry {

// The module over a real hive file in a fresh folder, with the file at hand
// for the tests of the hive itself.
class RegistryFixture : public SandboxFixture {
 public:
  RegistryFixture()
      : SandboxFixture(std::make_unique<HiveSandbox>()),
        hive_(static_cast<HiveSandbox&>(sandbox())) {}

  [[nodiscard]] const std::string& hivePath() const { return hive_.hivePath(); }
  [[nodiscard]] const testing::TemporaryFolder& folder() const { return hive_.folder(); }

  [[nodiscard]] std::string hiveText() const { return readFile(hivePath()); }
  void writeHive(const std::string& text) const {
    std::ofstream(hivePath(), std::ios::binary) << text;
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  HiveSandbox& hive_;
};

}  // namespace tonvale::registry
