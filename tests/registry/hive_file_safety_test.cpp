/*
 * Puts the hive file under concurrent and broken conditions. Writers in separate processes or
 * threads, each with its own backend, must not lose each other's values. A hive that does not
 * parse is moved aside under a "registry.reg.bad-" name and never overwritten. A hive in a folder
 * the user may not write is read but not changed. otherFiles lists whatever sits beside the hive
 * and its lock file, so tests can count set-aside copies and spot leftover temporary files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/registry/registry_fixture.h"

namespace tonvale::registry {
namespace {

const std::string settingsKey = "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings";
// This is how many values each writer stores; expectEveryValue checks every one of them for each
// prefix.
constexpr int valuesPerWriter = 200;

class HiveFileSafetyTest : public ::testing::Test, public RegistryFixture {
 protected:
  // The files in the hive's folder other than the hive and its lock file.
  [[nodiscard]] std::vector<std::filesystem::path> otherFiles() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder().path())) {
      const std::string name = entry.path().filename().string();
      if (name != "registry.reg" && name != "registry.reg.lock") found.push_back(entry.path());
    }
    return found;
  }
};

// Each writer has its own backend, as a separate program would.
void writeValues(const std::string& hivePath, const std::string& prefix) {
  const std::unique_ptr<RegistryBackend> backend = openHiveFile(hivePath);
  const InstallRegistry registry(*backend, nullptr);
  registry.createKey(settingsKey);
  for (int i = 0; i < valuesPerWriter; ++i) {
    registry.setValue(settingsKey, prefix + std::to_string(i), "value " + std::to_string(i));
  }
}

void expectEveryValue(const std::string& hivePath, const std::vector<std::string>& prefixes) {
  const std::unique_ptr<RegistryBackend> backend = openHiveFile(hivePath);
  const InstallRegistry registry(*backend, nullptr);
  // Counting misses instead of asserting each value keeps a lost-write failure to a single message
  // that carries the total.
  int missing = 0;
  for (const std::string& prefix : prefixes) {
    for (int i = 0; i < valuesPerWriter; ++i) {
      if (registry.readValue(settingsKey, prefix + std::to_string(i)) !=
          "value " + std::to_string(i))
        ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
}

TEST_F(HiveFileSafetyTest, TwoProcessesWritingAtOnceLoseNothing) {
  std::vector<pid_t> children;
  for (const char* prefix : {"first", "second"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // _exit ends the child without running exit handlers, so the child never runs the gtest
      // teardown it inherited from the parent.
      writeValues(hivePath(), prefix);
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    // Both children are waited for before anything is read, so every write has finished; a child
    // that crashed or exited nonzero fails the test.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  expectEveryValue(hivePath(), {"first", "second"});
  EXPECT_TRUE(otherFiles().empty());  // no temporary file left behind
}

TEST_F(HiveFileSafetyTest, ThreadsWithTheirOwnBackendsLoseNothing) {
  const std::vector<std::string> prefixes{"a", "b", "c"};
  std::vector<std::thread> writers;
  for (const std::string& prefix : prefixes) writers.emplace_back(writeValues, hivePath(), prefix);
  for (std::thread& writer : writers) writer.join();
  expectEveryValue(hivePath(), prefixes);
}

TEST_F(HiveFileSafetyTest, AHiveThatDoesNotParseIsSetAsideAndNeverOverwritten) {
  // This content is no hive, even though one line in it looks like a key.
  const std::string garbage =
      "\x7F"
      "ELF not a registry file\n[HKEY_CURRENT_USER\\x]\n\xFF\xFE";
  writeHive(garbage);

  // kestra treats the unparseable hive as empty and returns its default. After install writes,
  // exactly one set-aside file remains, and it holds the original bytes.
  EXPECT_EQ(kestra().readValue(settingsKey, "v", "default"), "default");
  install().createKey(settingsKey);
  install().setValue(settingsKey, "v", "fresh");
  EXPECT_EQ(kestra().readValue(settingsKey, "v", "default"), "fresh");

  const std::vector<std::filesystem::path> aside = otherFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(aside[0].filename().string().starts_with("registry.reg.bad-"));
  EXPECT_EQ(readFile(aside[0].string()), garbage);
}

TEST_F(HiveFileSafetyTest, AWriteSetsABrokenHiveAsideBeforeWriting) {
  // The header is right, but a value appears before any key line, which makes the whole file fail
  // to parse.
  const std::string broken = "Windows Registry Editor Version 5.00\n\n\"v\"=\"before any key\"\n";
  writeHive(broken);
  install().createKey("HKEY_CURRENT_USER\\K");
  const std::vector<std::filesystem::path> aside = otherFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0].string()), broken);
  EXPECT_EQ(hiveText(), "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\n");
}

TEST_F(HiveFileSafetyTest, EachBrokenHiveGetsItsOwnName) {
  // Three broken hives are written in turn, each set aside by a write; sorting their contents
  // shows all three were kept, so no set-aside name was reused.
  for (const std::string text : {"broken one", "broken two", "broken three"}) {
    writeHive(text);
    install().createKey("HKEY_CURRENT_USER\\K");
  }
  std::vector<std::string> kept;
  for (const auto& path : otherFiles()) kept.push_back(readFile(path.string()));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"broken one", "broken three", "broken two"}));
}

TEST_F(HiveFileSafetyTest, HiveLinesThatDoNotParse) {
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  // Each row breaks one rule: a wrong header version, an unknown root, an empty key segment, an
  // unclosed bracket, a key deletion marker, an unterminated string, text after a string, a value
  // deletion, a bad hex digit, a hex list ending in a comma or in a continuation with nothing
  // after it, a dword too long, an unquoted name, and a key 513 levels deep.
  const std::string cases[] = {
      "Windows Registry Editor Version 4.00\n",
      header + "[HKEY_NOWHERE\\x]\n",
      header + "[HKEY_CURRENT_USER\\a\\\\b]\n",
      header + "[HKEY_CURRENT_USER\\a\n",
      header + "[-HKEY_CURRENT_USER\\a]\n",
      header + "[HKEY_CURRENT_USER\\a]\n\"v\"=\"unterminated\n",
      header + "[HKEY_CURRENT_USER\\a]\n\"v\"=\"x\" trailing\n",
      header + "[HKEY_CURRENT_USER\\a]\n\"v\"=-\n",
      header + "[HKEY_CURRENT_USER\\a]\n\"v\"=hex(1):6g\n",
      header + "[HKEY_CURRENT_USER\\a]\n\"v\"=hex(1):61,\n",
      header + "[HKEY_CURRENT_USER\\a]\n\"v\"=hex(1):61,\\\n",
      header + "[HKEY_CURRENT_USER\\a]\n\"v\"=dword:123456789\n",
      header + "[HKEY_CURRENT_USER\\a]\nv=\"x\"\n",
      header + "[HKEY_CURRENT_USER" +
          [] {
            std::string levels;
            for (int level = 0; level < 513; ++level) levels += "\\k";
            return levels;
          }() +
          "]\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // A fresh fixture per row keeps one broken hive from affecting the next.
    RegistryFixture fixture;
    fixture.writeHive(text);
    EXPECT_EQ(fixture.install().readValue("HKEY_CURRENT_USER\\a", "v"), "Error");
    // After the failed read, the hive path no longer exists: the unparseable file has been moved
    // away from it.
    EXPECT_FALSE(std::filesystem::exists(fixture.hivePath()));
  }
}

// A hive the user may only read is still read; changes fail and leave it,
// and a broken one there is left in place. Permissions do not bind root.
TEST_F(HiveFileSafetyTest, AHiveInAFolderTheUserMayNotWriteIsOnlyRead) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  install().createKey(settingsKey);
  install().setValue(settingsKey, "v", "stored");
  const std::string stored = hiveText();
  // Removing write permission from both the folder and the file blocks rewriting the hive in place
  // and also replacing or renaming it within the folder.
  std::filesystem::permissions(folder().path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  std::filesystem::permissions(hivePath(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);

  EXPECT_EQ(kestra().readValue(settingsKey, "v", "default"), "stored");
  install().setValue(settingsKey, "v", "changed");
  install().createKey("HKEY_CURRENT_USER\\New");
  EXPECT_EQ(kestra().readValue(settingsKey, "v", "default"), "stored");
  EXPECT_EQ(hiveText(), stored);

  // The file is made writable again only so the test can store garbage in it. The folder stays
  // read-only, so the broken hive cannot be moved aside: reads fall back to the default and the
  // file is left as it was.
  std::filesystem::permissions(hivePath(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  writeHive("garbage");
  EXPECT_EQ(kestra().readValue(settingsKey, "v", "default"), "default");
  EXPECT_EQ(hiveText(), "garbage");
  EXPECT_TRUE(otherFiles().empty());
}

}  // namespace
}  // namespace tonvale::registry
