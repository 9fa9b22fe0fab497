#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/registry/registry_fixture.h"

namespace tonvale::registry {
namespace {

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

// Sub-keys and values of an opened key are reached through its handle.
TEST_F(HiveFileBackendTest, HandlesActAsParents) {
  const KeyHandle software = create(currentUser, "Software");
  const KeyHandle product = create(software, "Product\\Settings");
  ASSERT_EQ(setText(product, "v", "1"), success);
  KeyHandle same = noRoot;
  ASSERT_EQ(backend().openKey(software, "PRODUCT\\settings", keyRead, same), success);
  char buffer[8];
  std::uint32_t size = sizeof buffer;
  std::uint32_t type = 0;
  EXPECT_EQ(backend().queryValue(same, "V", type, buffer, size), success);
  EXPECT_EQ(std::string(buffer, size), std::string("1\0", 2));
  EXPECT_NE(backend().deleteKey(software, "Product"), success);  // has Settings below
  EXPECT_EQ(backend().deleteKey(software, "Product\\Settings"), success);
  EXPECT_EQ(backend().deleteKey(software, "Product"), success);
  for (const KeyHandle key : {software, product, same}) EXPECT_EQ(backend().closeKey(key), success);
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

struct QueryCase {
  std::size_t stored;
  std::uint32_t buffer;
  bool fits;
  std::uint32_t returnedSize;
  bool terminated;
};

// A string comes back with its terminator when the buffer has room for it,
// without when it fills the buffer exactly, and not at all when it is
// larger; the size then tells what it would take.
TEST_F(HiveFileBackendTest, QueriesStringsAsThePlatformDoes) {
  const KeyHandle key = create(currentUser, "Sizes");
  const QueryCase cases[] = {
      {0, 514, true, 1, true},      {3, 514, true, 4, true},       {513, 514, true, 514, true},
      {514, 514, true, 514, false}, {515, 514, false, 516, false}, {3, 3, true, 3, false},
      {3, 2, false, 4, false},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " in " + std::to_string(c.buffer));
    const std::string text(c.stored, 'x');
    ASSERT_EQ(setText(key, "v", text), success);
    std::string buffer(c.buffer, '#');
    std::uint32_t size = c.buffer;
    std::uint32_t type = 0;
    const Status result = backend().queryValue(key, "v", type, buffer.data(), size);
    EXPECT_EQ(result == success, c.fits);
    EXPECT_EQ(size, c.returnedSize);
    if (c.fits) {
      EXPECT_EQ(buffer.substr(0, c.stored), text);
      if (c.terminated) {
        EXPECT_EQ(buffer[c.stored], '\0');
      }
    }
  }
  std::uint32_t size = 0;
  std::uint32_t type = 0;
  EXPECT_EQ(backend().queryValue(key, "v", type, nullptr, size), success);
  EXPECT_EQ(size, 4u);
  EXPECT_NE(backend().queryValue(key, "missing", type, nullptr, size), success);
  EXPECT_EQ(backend().closeKey(key), success);
}

}  // namespace
}  // namespace tonvale::registry
