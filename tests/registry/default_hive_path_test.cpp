/*
 * Checks how defaultHivePath picks the hive file. A non-empty TONVALE_REGISTRY is used as it is;
 * otherwise an absolute XDG_CONFIG_HOME gets tonvale/registry.reg appended; otherwise HOME's
 * .config folder is used. Unset, empty and relative values all count as absent. The variables are
 * set through ScopedVariable objects declared inside the loop, one set per row.
 */
#include <gtest/gtest.h>

#include <string>

#include "registry/hive_file_backend.h"
#include "tests/support/scoped_variable.h"

namespace tonvale::registry {
namespace {

using testing::ScopedVariable;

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
