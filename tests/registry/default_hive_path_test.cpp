#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "registry/hive_file_backend.h"

namespace tonvale::registry {
namespace {

// Sets or clears an environment variable for one test and restores it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultHivePath, FollowsTheOverrideThenTheConfigFolderThenHome) {
  const struct {
    const char* override;
    const char* configHome;
    std::string expected;
  } cases[] = {
      {"/tmp/x/test.reg", "/cfg", "/tmp/x/test.reg"},
      {nullptr, "/cfg", "/cfg/tonvale/registry.reg"},
      {"", "/cfg", "/cfg/tonvale/registry.reg"},
      {nullptr, nullptr, "/home/someone/.config/tonvale/registry.reg"},
      {nullptr, "", "/home/someone/.config/tonvale/registry.reg"},
      {nullptr, "relative", "/home/someone/.config/tonvale/registry.reg"},
  };
  const ScopedVariable home("HOME", "/home/someone");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const ScopedVariable override("TONVALE_REGISTRY", c.override);
    const ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(defaultHivePath(), c.expected);
  }
}

}  // namespace
}  // namespace tonvale::registry
