#include <gtest/gtest.h>

#include <string>

#include "tests/registry/sandbox_fixture.h"

namespace tonvale::registry {
namespace {

// What every backend does as the platform's registry does, on the
// platform's own storage.
class RegistryBackendTest : public ::testing::Test, public SandboxFixture {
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

// Sub-keys and values of an opened key are reached through its handle.
TEST_F(RegistryBackendTest, HandlesActAsParents) {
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

struct QueryCase {
  std::size_t stored;
  std::uint32_t buffer;
  bool fits;
  std::uint32_t returnedSize;
  bool terminated;
};

// A string comes back with its terminator when the buffer has room for it,
// and not at all when it is larger; the size then tells what it would take.
// A string exactly as long as the buffer is the storage's own matter: see
// the hive's and the Windows registry's tests.
TEST_F(RegistryBackendTest, QueriesStringsAsThePlatformDoes) {
  const KeyHandle key = create(currentUser, "Sizes");
  const QueryCase cases[] = {
      {0, 514, true, 1, true},       {3, 514, true, 4, true}, {513, 514, true, 514, true},
      {515, 514, false, 516, false}, {3, 2, false, 4, false},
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

// Names and texts beyond ASCII come back as they went in, in both programs:
// the Windows registry holds them in UTF-16, the hive in UTF-8.
TEST_F(RegistryBackendTest, TextsBeyondAsciiRoundTrip) {
  const std::string key = "HKEY_CURRENT_USER\\Software\\T\u00f6ne \u03a9mega\\\u20ac";
  const std::string texts[] = {
      "C:\\Users\\J\u00fcrgen\\Musik",
      "\u65e5\u672c\u8a9e\u306e\u30d5\u30a9\u30eb\u30c0",
      "a note \U0001F3B5 beyond the first plane",
      "",
  };
  install().createKey(key);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string name = "Wert \u00df " + text;
    install().setValue(key, name, text);
    EXPECT_EQ(install().readValue(key, name), text);
    EXPECT_EQ(kestra().readValue(key, name, "fallback"), text);
  }
  EXPECT_TRUE(notices().empty());
}

}  // namespace
}  // namespace tonvale::registry
