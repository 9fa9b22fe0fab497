#include <gtest/gtest.h>

#include <string>

#include "tests/registry/sandbox_fixture.h"

namespace tonvale::registry {
namespace {

TEST(GetRootKey, KnowsTheSevenRootsByTheirFullExactNames) {
  const struct {
    const char* name;
    KeyHandle handle;
  } cases[] = {
      {"HKEY_CLASSES_ROOT", 0x80000000},
      {"HKEY_CURRENT_USER", 0x80000001},
      {"HKEY_LOCAL_MACHINE", 0x80000002},
      {"HKEY_USERS", 0x80000003},
      {"HKEY_PERFORMANCE_DATA", 0x80000004},
      {"HKEY_CURRENT_CONFIG", 0x80000005},
      {"HKEY_DYN_DATA", 0x80000006},
      {"hkey_current_user", 0},
      {"HKCU", 0},
      {"HKEY_CURRENT_USER ", 0},
      {"HKEY_CURRENT", 0},
      {"HKEY_FOO", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(getRootKey(c.name), c.handle);
  }
}

struct ParseCase {
  std::string path;
  KeyHandle root;
  std::string subKeyPath;
  bool malformed;
};

TEST(ParseKeyPath, SplitsAtTheFirstBackslashAndRefusesMalformedPaths) {
  const ParseCase cases[] = {
      {"HKEY_CURRENT_USER", currentUser, "", false},
      {"HKEY_LOCAL_MACHINE\\Software", localMachine, "Software", false},
      {"HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings", localMachine,
       "Software\\TonvaleConversion\\Settings", false},
      {"HKEY_FOO\\x", noRoot, "x", false},
      {"HKEY_", noRoot, "", false},
      {"HKEY_CURRENT_USER\\", noRoot, "HKEY_CURRENT_USER\\", true},
      {"hkey_local_machine\\Software", noRoot, "hkey_local_machine\\Software", true},
      {"HKCU\\Software", noRoot, "HKCU\\Software", true},
      {"", noRoot, "", true},
      {"\\HKEY_CURRENT_USER", noRoot, "\\HKEY_CURRENT_USER", true},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.path);
    SandboxFixture fixture;
    const ParsedKeyPath parsed = fixture.install().parseKeyPath(c.path);
    EXPECT_EQ(parsed.root, c.root);
    EXPECT_EQ(parsed.subKeyPath, c.subKeyPath);
    if (c.malformed) {
      const Notice expected{"Incorrect Format:\n\n" + c.path, "installProject"};
      EXPECT_EQ(fixture.notices(), std::vector<Notice>{expected});
    } else {
      EXPECT_TRUE(fixture.notices().empty());
    }
  }
}

TEST(ParseKeyPath, CaptionsTheFormatMessageWithTheProgramsTitle) {
  SandboxFixture fixture;
  static_cast<void>(fixture.kestra().parseKeyPath("Software\\x"));
  static_cast<void>(fixture.install().parseKeyPath("Software\\x"));
  const std::vector<Notice> expected{{"Incorrect Format:\n\nSoftware\\x", "Tonvale Converter"},
                                     {"Incorrect Format:\n\nSoftware\\x", "installProject"}};
  EXPECT_EQ(fixture.notices(), expected);
}

// Every operation parses its path first; a malformed one shows the message
// once and touches nothing.
TEST(ParseKeyPath, MalformedPathStopsEveryOperationAfterOneMessage) {
  SandboxFixture fixture;
  const std::string bad = "HKEY_CURRENT_USER\\Software\\";
  EXPECT_EQ(fixture.install().readValue(bad, "v"), "");
  EXPECT_EQ(fixture.kestra().readValue(bad, "v", "dflt"), "");
  fixture.install().createKey(bad);
  fixture.kestra().setValue(bad, "v", "x");
  fixture.install().deleteKey(bad);
  EXPECT_EQ(fixture.install().deleteValue(bad, "v"), "Error");
  EXPECT_EQ(fixture.notices().size(), 6u);
  EXPECT_TRUE(fixture.untouched());
}

}  // namespace
}  // namespace tonvale::registry
