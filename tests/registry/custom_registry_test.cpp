/*
 * Runs both programs' registry modules, install and kestra, over one sandboxed backend and fixes
 * where they agree and where they differ. On any failure, install's readValue answers "Error",
 * while kestra's returns the default it was given. For an unknown root both read an empty string.
 * A value can only be set once its key has been created; createKey makes every missing key on the
 * path, and deleteKey removes only keys without subkeys. The fixture's notices() and untouched()
 * are asserted after steps that should report nothing and change nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/registry/sandbox_fixture.h"

namespace tonvale::registry {
namespace {

// This key path is shared by both programs; the tests create it explicitly because setValue alone
// does not create it.
const std::string settingsKey = "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings";

// gtest builds a new fixture object for each test, so each test constructs its own SandboxFixture.
class CustomRegistryTest : public ::testing::Test, public SandboxFixture {};

TEST_F(CustomRegistryTest, WrittenTextReadsBackInBothPrograms) {
  kestra().createKey(settingsKey);
  kestra().setValue(settingsKey, "mp3BitRateQuality", "abc");
  EXPECT_EQ(kestra().readValue(settingsKey, "mp3BitRateQuality", "128"), "abc");
  EXPECT_EQ(install().readValue(settingsKey, "mp3BitRateQuality"), "abc");
  EXPECT_TRUE(notices().empty());
}

TEST_F(CustomRegistryTest, FailedReadGivesErrorInInstallAndTheDefaultInKestra) {
  install().createKey(settingsKey);
  // There are three ways a read fails here: a value missing from an existing key, a key that does
  // not exist, and the same path under HKEY_CURRENT_USER, where only the HKEY_LOCAL_MACHINE key
  // was created.
  const struct {
    std::string path;
    std::string valueName;
  } failures[] = {
      {settingsKey, "missing"},
      {"HKEY_LOCAL_MACHINE\\Software\\NoSuchKey", "v"},
      {"HKEY_CURRENT_USER\\Software\\TonvaleConversion\\Settings", "v"},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.path + " " + c.valueName);
    EXPECT_EQ(install().readValue(c.path, c.valueName), "Error");
    EXPECT_EQ(kestra().readValue(c.path, c.valueName, "fallback"), "fallback");
  }
}

// A stored value that is literally "Error" cannot be told from a failed read in install; kestra
// returns it rather than its default, because the read itself succeeded.
TEST_F(CustomRegistryTest, StoredErrorTextLooksLikeAFailureInInstall) {
  install().createKey(settingsKey);
  install().setValue(settingsKey, "v", "Error");
  EXPECT_EQ(install().readValue(settingsKey, "v"), "Error");
  EXPECT_EQ(kestra().readValue(settingsKey, "v", "fallback"), "Error");
}

TEST_F(CustomRegistryTest, UnknownRootReadsEmptyAndChangesNothing) {
  // Under an unknown root, reads give "" in both programs rather than "Error" or the default.
  // Writes and key changes are dropped without a report, and only deleteValue answers "Error".
  const std::string unknown = "HKEY_FOO\\x";
  EXPECT_EQ(install().readValue(unknown, "v"), "");
  EXPECT_EQ(kestra().readValue(unknown, "v", "fallback"), "");
  install().createKey(unknown);
  install().setValue(unknown, "v", "x");
  install().deleteKey(unknown);
  EXPECT_EQ(install().deleteValue(unknown, "v"), "Error");
  EXPECT_TRUE(notices().empty());
  EXPECT_TRUE(untouched());
}

TEST_F(CustomRegistryTest, EmptyValueNameIsTheKeysDefaultValue) {
  install().createKey(settingsKey);
  install().setValue(settingsKey, "", "the default");
  install().setValue(settingsKey, "named", "other");
  EXPECT_EQ(install().readValue(settingsKey, ""), "the default");
  EXPECT_EQ(kestra().readValue(settingsKey, "", "fallback"), "the default");
}

// A path made of a root name alone opens the root key itself, so values can be set and deleted
// directly on it.
TEST_F(CustomRegistryTest, RootAloneAddressesTheRootKey) {
  kestra().setValue("HKEY_CURRENT_USER", "atRoot", "yes");
  EXPECT_EQ(kestra().readValue("HKEY_CURRENT_USER", "atRoot", "no"), "yes");
  EXPECT_EQ(install().deleteValue("HKEY_CURRENT_USER", "atRoot"), "");
  EXPECT_EQ(install().readValue("HKEY_CURRENT_USER", "atRoot"), "Error");
}

// setValue on a key that does not exist is dropped, so kestra falls back to its default and
// nothing is written until createKey runs.
TEST_F(CustomRegistryTest, SetValueDoesNotCreateTheKey) {
  kestra().setValue(settingsKey, "v", "lost");
  EXPECT_EQ(kestra().readValue(settingsKey, "v", "absent"), "absent");
  EXPECT_TRUE(untouched());
  kestra().createKey(settingsKey);
  kestra().setValue(settingsKey, "v", "kept");
  EXPECT_EQ(kestra().readValue(settingsKey, "v", "absent"), "kept");
}

// Creating the parent first, then the leaf twice, shows that createKey fills in missing levels and
// leaves the values of keys that already exist.
TEST_F(CustomRegistryTest, CreateKeyMakesEveryKeyOnThePathAndKeepsExistingValues) {
  install().createKey("HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion");
  install().setValue("HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion", "v", "1");
  install().createKey(settingsKey);
  install().createKey(settingsKey);
  EXPECT_EQ(install().readValue("HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion", "v"), "1");
  install().setValue(settingsKey, "w", "2");
  EXPECT_EQ(install().readValue(settingsKey, "w"), "2");
}

// deleteKey does nothing, without any report, for a key that still has subkeys, for a root and for
// a key already gone; deleting the leaf keeps its parent and the parent's values.
TEST_F(CustomRegistryTest, DeleteKeyRemovesOnlyALeafKey) {
  install().createKey(settingsKey);
  install().setValue(settingsKey, "v", "1");
  const std::string parent = "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion";

  install().deleteKey(parent);  // still has Settings below it
  EXPECT_EQ(install().readValue(settingsKey, "v"), "1");

  install().deleteKey(settingsKey);
  EXPECT_EQ(install().readValue(settingsKey, "v"), "Error");
  install().setValue(parent, "p", "still here");
  EXPECT_EQ(install().readValue(parent, "p"), "still here");

  install().deleteKey("HKEY_LOCAL_MACHINE");  // a root cannot be deleted
  install().deleteKey(settingsKey);           // nor a key that is gone
  EXPECT_EQ(install().readValue(parent, "p"), "still here");
  EXPECT_TRUE(notices().empty());
}

// deleteValue returns "" whenever the key opened, even on the second call when the value is
// already gone, and returns "Error" only when the key itself is missing.
TEST_F(CustomRegistryTest, DeleteValueTellsOnlyWhetherTheKeyOpened) {
  install().createKey(settingsKey);
  install().setValue(settingsKey, "v", "1");
  install().setValue(settingsKey, "w", "2");
  EXPECT_EQ(install().deleteValue(settingsKey, "v"), "");
  EXPECT_EQ(install().readValue(settingsKey, "v"), "Error");
  EXPECT_EQ(install().readValue(settingsKey, "w"), "2");
  EXPECT_EQ(install().deleteValue(settingsKey, "v"), "");
  EXPECT_EQ(install().deleteValue(settingsKey + "\\Missing", "v"), "Error");
}

// The module reads through a 514-byte buffer: a value that leaves room for
// the terminator reads as it is. A larger one cannot be read by install;
// kestra reads it whole, since an output folder on Linux may be 4096 bytes
// long. One that fills the buffer exactly depends on whether the storage
// keeps a terminator: see the hive's and the Windows registry's own tests.
TEST_F(CustomRegistryTest, ValuesAroundTheBufferSize) {
  install().createKey(settingsKey);
  // Example: 513 characters plus a terminator fill the 514-byte buffer, so install reads them; 515
  // characters would need 516 bytes, so install answers "Error".
  const struct {
    std::size_t length;
    bool readableByInstall;
  } cases[] = {{0, true},    {1, true},     {513, true},  {515, false},
               {600, false}, {4000, false}, {4097, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'x');
    install().setValue(settingsKey, "v", text);
    EXPECT_EQ(install().readValue(settingsKey, "v"), c.readableByInstall ? text : "Error");
    const std::string read = kestra().readValue(settingsKey, "v", "fallback");
    EXPECT_TRUE(read == text) << "read " << read.size() << " bytes: " << read.substr(0, 16);
  }
}

// A value the module did not write may lack a terminator and be shorter than
// the buffer: kestra keeps the blanks that filled the buffer, install the
// bytes the query returned. Another program's value of no type is one.
TEST_F(CustomRegistryTest, UnterminatedShortValue) {
  KeyHandle key = noRoot;
  ASSERT_EQ(backend().createKey(currentUser, "Raw", key), success);
  ASSERT_EQ(backend().setValue(key, "v", 0, "abc", 3), success);  // REG_NONE
  EXPECT_EQ(backend().closeKey(key), success);
  // kestra returns the three stored letters followed by 511 blanks, which together fill the whole
  // buffer: 3 + 511 = 514.
  EXPECT_EQ(kestra().readValue("HKEY_CURRENT_USER\\Raw", "v", "fallback"),
            "abc" + std::string(511, ' '));
  EXPECT_EQ(install().readValue("HKEY_CURRENT_USER\\Raw", "v"), "abc");
}

TEST_F(CustomRegistryTest, TextReadsUpToTheFirstNul) {
  install().createKey(settingsKey);
  // The value holds five bytes with a NUL in the middle; install stops at the NUL and returns only
  // "ab".
  install().setValue(settingsKey, "v", std::string("ab\0cd", 5));
  EXPECT_EQ(install().readValue(settingsKey, "v"), "ab");
}

TEST_F(CustomRegistryTest, NamesMatchWithoutRegardToCase) {
  install().createKey(settingsKey);
  install().setValue(settingsKey, "MainDecodePath", "/music");
  // Every key segment and the value name differ in case from how they were created, yet the lookup
  // still finds the value.
  EXPECT_EQ(install().readValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\tonvaleconversion\\SETTINGS",
                                "maindecodepath"),
            "/music");
}

}  // namespace
}  // namespace tonvale::registry
