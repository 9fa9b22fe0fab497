#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/registry/sandbox_fixture.h"

namespace tonvale::registry {
namespace {

// Passes every call on to the real hive backend and notes what the module
// handed over: the access it asked for, what it set, and which keys it left
// open.
class CallRecorder final : public RegistryBackend {
 public:
  explicit CallRecorder(RegistryBackend& real) : real_(real) {}

  Status openKey(KeyHandle parent, const std::string& subKey, std::uint32_t access,
                 KeyHandle& key) override {
    const Status result = real_.openKey(parent, subKey, access, key);
    calls.push_back("open " + subKey + " " + std::to_string(access));
    if (result == success) ++openKeys;
    return result;
  }
  Status queryValue(KeyHandle key, const std::string& valueName, std::uint32_t& type, char* data,
                    std::uint32_t& size) override {
    calls.push_back("query " + valueName + " " + std::to_string(size));
    return real_.queryValue(key, valueName, type, data, size);
  }
  Status createKey(KeyHandle parent, const std::string& subKey, KeyHandle& key) override {
    const Status result = real_.createKey(parent, subKey, key);
    calls.push_back("create " + subKey);
    if (result == success) ++openKeys;
    return result;
  }
  Status setValue(KeyHandle key, const std::string& valueName, std::uint32_t type, const char* data,
                  std::uint32_t size) override {
    calls.push_back("set " + valueName + " " + std::to_string(type) + " " +
                    std::string(data, size) + " " + std::to_string(size));
    return real_.setValue(key, valueName, type, data, size);
  }
  Status deleteKey(KeyHandle parent, const std::string& subKey) override {
    calls.push_back("delete key " + subKey);
    return real_.deleteKey(parent, subKey);
  }
  Status deleteValue(KeyHandle key, const std::string& valueName) override {
    calls.push_back("delete value " + valueName);
    return real_.deleteValue(key, valueName);
  }
  Status closeKey(KeyHandle key) override {
    calls.push_back("close");
    --openKeys;
    return real_.closeKey(key);
  }

  std::vector<std::string> calls;
  int openKeys = 0;

 private:
  RegistryBackend& real_;
};

const std::string key = "HKEY_CURRENT_USER\\Software\\K";

TEST(PlatformCalls, EachOperationOpensWithItsAccessAndClosesWhatItOpened) {
  SandboxFixture fixture;
  CallRecorder recorder(fixture.backend());
  const InstallRegistry install(recorder, nullptr);
  const KestraRegistry kestra(recorder, nullptr);

  install.createKey(key);
  install.setValue(key, "v", "abc");
  EXPECT_EQ(install.readValue(key, "v"), "abc");
  EXPECT_EQ(kestra.readValue(key, "missing", "d"), "d");
  EXPECT_EQ(install.deleteValue(key, "v"), "");
  install.deleteKey(key);
  EXPECT_EQ(install.deleteValue(key, "v"), "Error");

  const std::vector<std::string> expected{
      "create Software\\K",
      "close",
      "open Software\\K 131078",  // KEY_WRITE 0x20006
      "set v 1 abc 3",            // three characters, no terminator
      "close",
      "open Software\\K 131097",  // KEY_READ 0x20019
      "query v 514",
      "close",
      "open Software\\K 131097",
      "query missing 514",
      "close",
      "open Software\\K 63",  // 0x3F
      "delete value v",
      "close",
      "open  131078",  // the root itself, for writing
      "delete key Software\\K",
      "close",
      "open Software\\K 63",
  };
  EXPECT_EQ(recorder.calls, expected);
  EXPECT_EQ(recorder.openKeys, 0);
}

}  // namespace
}  // namespace tonvale::registry
