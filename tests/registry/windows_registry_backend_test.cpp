#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/registry/sandbox_fixture.h"

namespace tonvale::registry {
namespace {

const std::string settingsKey = "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings";
const wchar_t* const settingsSubKey = L"Software\\TonvaleConversion\\Settings";

class WindowsRegistryTest : public ::testing::Test, public SandboxFixture {
 protected:
  // The value as another program sees it through the wide-character calls.
  static std::wstring storedText(const wchar_t* name, DWORD& type, DWORD& bytes) {
    HKEY key = nullptr;
    EXPECT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, settingsSubKey, 0, KEY_READ, &key),
              ERROR_SUCCESS);
    bytes = 0;
    EXPECT_EQ(::RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
    std::wstring text(bytes / sizeof(wchar_t), L'#');
    DWORD read = bytes;
    EXPECT_EQ(::RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()),
                                 &read),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
    return text;
  }
};

// The data is UTF-16 text of REG_SZ, so that the registry editor and other
// programs read the same letters.
TEST_F(WindowsRegistryTest, StoresTextAsUtf16) {
  kestra().createKey(settingsKey);
  kestra().setValue(settingsKey, "mainDecodePath", "C:\\Musik\\T\u00f6ne \u20ac");
  DWORD type = REG_NONE;
  DWORD bytes = 0;
  EXPECT_EQ(storedText(L"mainDecodePath", type, bytes).c_str(),
            std::wstring(L"C:\\Musik\\T\u00f6ne \u20ac"));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
}

// The module hands over the characters alone, but the registry completes the
// terminator the caller left out (Windows NT does, and Wine with it), unlike
// the hive file. So a string as long as the buffer does not fit, and the
// installer, which keeps the 514-byte limit, reads a 514-byte value as a
// failure; the converter reads it whole.
TEST_F(WindowsRegistryTest, TheRegistryCompletesTheTerminator) {
  kestra().createKey(settingsKey);
  kestra().setValue(settingsKey, "v", "abc");
  DWORD type = REG_NONE;
  DWORD bytes = 0;
  EXPECT_EQ(storedText(L"v", type, bytes), std::wstring(L"abc\0", 4));

  KeyHandle key = noRoot;
  ASSERT_EQ(backend().openKey(localMachine, "Software\\TonvaleConversion\\Settings", keyRead, key),
            success);
  char buffer[3];
  std::uint32_t size = sizeof buffer;
  std::uint32_t stored = 0;
  EXPECT_EQ(backend().queryValue(key, "v", stored, buffer, size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(backend().closeKey(key), success);

  const std::string text(514, 'x');
  kestra().setValue(settingsKey, "v", text);
  EXPECT_EQ(install().readValue(settingsKey, "v"), "Error");
  EXPECT_EQ(kestra().readValue(settingsKey, "v", "fallback"), text);
}

// A value another program stored, with its terminator as most do, reads
// without it.
TEST_F(WindowsRegistryTest, ReadsWhatAnotherProgramStored) {
  kestra().createKey(settingsKey);
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, settingsSubKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
  const std::wstring text = L"Gr\u00fc\u00dfe";
  ASSERT_EQ(::RegSetValueExW(key, L"mp3PresetType", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  ::RegCloseKey(key);
  EXPECT_EQ(kestra().readValue(settingsKey, "mp3PresetType", "fallback"), "Gr\u00fc\u00dfe");
  EXPECT_EQ(install().readValue(settingsKey, "mp3PresetType"), "Gr\u00fc\u00dfe");
}

// A name or text that is not UTF-8 would reach the registry as other
// characters; it is refused, and a NUL inside a name would cut it short.
TEST_F(WindowsRegistryTest, RefusesNamesAndTextsItCannotHandOverExactly) {
  KeyHandle key = noRoot;
  ASSERT_EQ(backend().createKey(localMachine, "Software\\K", key), success);
  const std::string notUtf8 = "caf\xe9";
  EXPECT_EQ(backend().setValue(key, "v", typeString, notUtf8.data(), 4),
            ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(backend().setValue(key, notUtf8, typeString, "x", 1), ERROR_NO_UNICODE_TRANSLATION);
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(backend().setValue(key, withNul, typeString, "x", 1), ERROR_INVALID_PARAMETER);
  KeyHandle child = noRoot;
  EXPECT_EQ(backend().createKey(key, withNul, child), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(backend().closeKey(key), success);

  EXPECT_EQ(install().readValue("HKEY_LOCAL_MACHINE\\Software\\K", "v"), "Error");
  EXPECT_EQ(install().readValue("HKEY_LOCAL_MACHINE\\Software\\K", "a"), "Error");
  EXPECT_EQ(install().deleteValue("HKEY_LOCAL_MACHINE\\Software\\K\\a", "x"), "Error");
}

// A root opened with an empty path is never deleted through that handle.
TEST_F(WindowsRegistryTest, RootsStayRoots) {
  KeyHandle key = noRoot;
  ASSERT_EQ(backend().openKey(currentUser, "", keyWrite, key), success);
  EXPECT_NE(backend().deleteKey(key, ""), success);
  EXPECT_EQ(backend().closeKey(key), success);
  install().deleteKey("HKEY_CURRENT_USER");
  kestra().setValue("HKEY_CURRENT_USER", "still", "here");
  EXPECT_EQ(kestra().readValue("HKEY_CURRENT_USER", "still", "gone"), "here");
}

}  // namespace
}  // namespace tonvale::registry
