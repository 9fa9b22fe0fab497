#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/registry/registry_fixture.h"

namespace tonvale::registry {
namespace {

const std::string settingsKey = "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings";

class HiveFileBackendTest : public ::testing::Test, public RegistryFixture {
 protected:
  KeyHandle create(KeyHandle parent, const std::string& subKey) {
    KeyHandle key = noRoot;
    EXPECT_EQ(backend().createKey(parent, subKey, key), success);
    return key;
  }
  Status setText(KeyHandle key, const std::string& name, const std::string& text) {
    return backend().setValue(key, name, typeString, text.data(),
                              static_cast<std::uint32_t>(text.size()));
  }
};

TEST_F(HiveFileBackendTest, AMissingHiveIsEmptyAndRootsAlwaysOpen) {
  KeyHandle key = noRoot;
  EXPECT_NE(backend().openKey(currentUser, "Software", keyRead, key), success);
  for (KeyHandle root = classesRoot; root <= dynData; ++root) {
    EXPECT_EQ(backend().openKey(root, "", keyRead, key), success);
    EXPECT_EQ(key, root);
    EXPECT_EQ(backend().closeKey(key), success);
  }
  EXPECT_FALSE(std::filesystem::exists(hivePath()));
}

TEST_F(HiveFileBackendTest, CreateMakesTheFolderAndTheFile) {
  const std::string nested = folder().file("a/b/registry.reg");
  const std::unique_ptr<RegistryBackend> backend = openHiveFile(nested);
  KeyHandle key = noRoot;
  ASSERT_EQ(backend->createKey(currentUser, "Software\\X", key), success);
  EXPECT_EQ(backend->closeKey(key), success);
  EXPECT_EQ(readFile(nested),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software]\n\n"
            "[HKEY_CURRENT_USER\\Software\\X]\n\n");
}

TEST_F(HiveFileBackendTest, RefusesBadHandlesAndNames) {
  KeyHandle key = noRoot;
  const KeyHandle software = create(currentUser, "Software");
  EXPECT_NE(backend().openKey(noRoot, "Software", keyRead, key), success);
  EXPECT_NE(backend().openKey(12345, "", keyRead, key), success);
  EXPECT_NE(backend().createKey(currentUser, "a\\\\b", key), success);
  EXPECT_NE(backend().createKey(currentUser, "\\a", key), success);
  EXPECT_NE(backend().createKey(currentUser, "a\\", key), success);
  EXPECT_NE(backend().createKey(currentUser, "line\nbreak", key), success);
  std::string tooDeep = "k";
  for (int level = 1; level < 513; ++level) tooDeep += "\\k";
  EXPECT_NE(backend().createKey(currentUser, tooDeep, key), success);
  EXPECT_NE(setText(software, "line\nbreak", "x"), success);
  EXPECT_EQ(backend().closeKey(software), success);
  EXPECT_NE(backend().closeKey(software), success);
  EXPECT_NE(setText(software, "v", "x"), success);
  EXPECT_EQ(hiveText(),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\n");
}

// The hive keeps a string as the bytes it was given, without a terminator,
// and hands it out as the platform's query does for such data: with the
// terminator when the buffer has room, without when it fills the buffer
// exactly.
TEST_F(HiveFileBackendTest, AStringWithoutTerminatorMayFillTheBufferExactly) {
  const KeyHandle key = create(currentUser, "Sizes");
  for (const std::size_t length : {514u, 3u}) {
    SCOPED_TRACE(length);
    const std::string text(length, 'x');
    ASSERT_EQ(setText(key, "v", text), success);
    std::string buffer(length, '#');
    std::uint32_t size = static_cast<std::uint32_t>(length);
    std::uint32_t type = 0;
    EXPECT_EQ(backend().queryValue(key, "v", type, buffer.data(), size), success);
    EXPECT_EQ(size, length);
    EXPECT_EQ(buffer, text);
  }
  EXPECT_EQ(backend().closeKey(key), success);
}

// The size handed over is the number of characters: the stored data is the
// three letters alone, which the backend reports as four bytes with the
// terminator it adds on reading.
TEST_F(HiveFileBackendTest, SetValueStoresTheCharactersWithoutATerminator) {
  install().createKey(settingsKey);
  install().setValue(settingsKey, "v", "abc");
  KeyHandle key = noRoot;
  ASSERT_EQ(backend().openKey(localMachine, "Software\\TonvaleConversion\\Settings", keyRead, key),
            success);
  char buffer[3];
  std::uint32_t size = sizeof buffer;
  std::uint32_t type = 0;
  EXPECT_EQ(backend().queryValue(key, "v", type, buffer, size), success);
  EXPECT_EQ(std::string(buffer, size), "abc");
  EXPECT_EQ(type, typeString);
  EXPECT_EQ(backend().closeKey(key), success);
}

// So a value that fills the module's 514-byte buffer exactly reads whole in
// both programs.
TEST_F(HiveFileBackendTest, AValueFillingTheReadBufferReadsWhole) {
  install().createKey(settingsKey);
  const std::string text(514, 'x');
  install().setValue(settingsKey, "v", text);
  EXPECT_EQ(install().readValue(settingsKey, "v"), text);
  EXPECT_EQ(kestra().readValue(settingsKey, "v", "fallback"), text);
}

// Another process (here another backend) may delete a key while a handle to
// it is open: the handle then fails cleanly, also as a parent.
TEST_F(HiveFileBackendTest, AHandleToAKeyDeletedMeanwhileFails) {
  const KeyHandle key = create(currentUser, "Software\\Gone");
  ASSERT_EQ(setText(key, "v", "1"), success);
  const std::unique_ptr<RegistryBackend> other = openHiveFile(hivePath());
  ASSERT_EQ(other->deleteKey(currentUser, "Software\\Gone"), success);

  char buffer[8];
  std::uint32_t size = sizeof buffer;
  std::uint32_t type = 0;
  KeyHandle child = noRoot;
  EXPECT_NE(backend().queryValue(key, "v", type, buffer, size), success);
  EXPECT_NE(setText(key, "v", "2"), success);
  EXPECT_NE(backend().deleteValue(key, "v"), success);
  EXPECT_NE(backend().createKey(key, "Child", child), success);
  EXPECT_NE(backend().openKey(key, "", keyRead, child), success);
  EXPECT_NE(backend().deleteKey(key, ""), success);
  EXPECT_EQ(backend().closeKey(key), success);
  EXPECT_EQ(hiveText(),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\n");
}

}  // namespace
}  // namespace tonvale::registry
