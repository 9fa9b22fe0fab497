#include <gtest/gtest.h>

#include <string>

#include "tests/registry/registry_fixture.h"

namespace tonvale::registry {
namespace {

const std::string settingsKey = "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings";

class HiveFileTextTest : public ::testing::Test, public RegistryFixture {};

TEST_F(HiveFileTextTest, WritesTheRegistryExportLayout) {
  install().createKey(settingsKey);
  install().setValue(settingsKey, "mp3BitRateQuality", "128");
  install().setValue(settingsKey, "mainDecodePath", "C:\\Music \"new\"");
  install().setValue(settingsKey, "", "default");
  install().createKey("HKEY_CLASSES_ROOT\\.mp3");
  install().setValue("HKEY_CURRENT_USER", "atRoot", "1");

  EXPECT_EQ(hiveText(),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\.mp3]\n"
            "\n"
            "[HKEY_CURRENT_USER]\n"
            "\"atRoot\"=\"1\"\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings]\n"
            "@=\"default\"\n"
            "\"mainDecodePath\"=\"C:\\\\Music \\\"new\\\"\"\n"
            "\"mp3BitRateQuality\"=\"128\"\n"
            "\n");
}

TEST_F(HiveFileTextTest, DeletionsLeaveTheFileAsIfNeverWritten) {
  install().createKey(settingsKey);
  install().setValue(settingsKey, "v", "1");
  EXPECT_EQ(install().deleteValue(settingsKey, "v"), "");
  install().deleteKey(settingsKey);
  install().deleteKey("HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion");
  install().deleteKey("HKEY_LOCAL_MACHINE\\Software");
  EXPECT_EQ(hiveText(), "Windows Registry Editor Version 5.00\n\n");
}

TEST_F(HiveFileTextTest, KeepsTheCaseANameWasCreatedWith) {
  install().createKey("HKEY_CURRENT_USER\\Software\\MixedCase");
  install().createKey("HKEY_CURRENT_USER\\SOFTWARE\\mixedcase\\Below");
  install().setValue("HKEY_CURRENT_USER\\software\\MIXEDCASE", "ValueName", "1");
  install().setValue("HKEY_CURRENT_USER\\Software\\MixedCase", "VALUENAME", "2");
  EXPECT_EQ(hiveText(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software]\n\n"
            "[HKEY_CURRENT_USER\\Software\\MixedCase]\n"
            "\"ValueName\"=\"2\"\n\n"
            "[HKEY_CURRENT_USER\\Software\\MixedCase\\Below]\n\n");
}

// Text that cannot stand between quotes on one line goes in the hex form,
// byte for byte.
TEST_F(HiveFileTextTest, WritesLineBreaksAsHex) {
  install().createKey("HKEY_CURRENT_USER\\K");
  install().setValue("HKEY_CURRENT_USER\\K", "lines", "a\nb");
  EXPECT_EQ(hiveText(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\K]\n"
            "\"lines\"=hex(1):61,0a,62\n\n");
}

TEST_F(HiveFileTextTest, WrapsLongHexLikeAnExport) {
  install().createKey("HKEY_CURRENT_USER\\K");
  install().setValue("HKEY_CURRENT_USER\\K", "v", std::string(40, '\t'));
  const std::string text = hiveText();
  std::size_t longest = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  EXPECT_LE(longest, 80u);
  EXPECT_NE(text.find(",\\\n  09,"), std::string::npos);
  EXPECT_EQ(install().readValue("HKEY_CURRENT_USER\\K", "v"), std::string(40, '\t'));
}

TEST_F(HiveFileTextTest, EveryTextWithoutNulRoundTrips) {
  install().createKey(settingsKey);
  const std::string texts[] = {
      "",
      "plain",
      "quote \" inside",
      "\"",
      "ends with backslash\\",
      "\\\\server\\share\\\"x\"",
      "line\nbreak",
      "windows\r\nbreak",
      "tab\there",
      "trailing blanks   ",
      "   leading blanks",
      "Grüße, 音楽, emoji \xF0\x9F\x8E\xB5",
      "latin-1 \xE9t\xE9",  // not UTF-8: kept as bytes
      "\x01\x7F control",
      "= \"a\"=\"b\" ; [HKEY_CURRENT_USER\\x]",
  };
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    install().setValue(settingsKey, "v" + std::to_string(i), texts[i]);
  }
  // A second backend reads only what the file holds.
  const std::unique_ptr<RegistryBackend> fresh = openHiveFile(hivePath());
  const InstallRegistry reader(*fresh, nullptr);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(reader.readValue(settingsKey, "v" + std::to_string(i)), texts[i]);
  }
}

TEST_F(HiveFileTextTest, NamesWithQuotesAndBackslashesRoundTrip) {
  const std::string key = "HKEY_CURRENT_USER\\Odd \"key\" [name]";
  install().createKey(key);
  install().setValue(key, "a \"quoted\" \\ name", "1");
  install().setValue(key, "@", "not the default");
  const std::unique_ptr<RegistryBackend> fresh = openHiveFile(hivePath());
  const InstallRegistry reader(*fresh, nullptr);
  EXPECT_EQ(reader.readValue(key, "a \"quoted\" \\ name"), "1");
  EXPECT_EQ(reader.readValue(key, "@"), "not the default");
  EXPECT_EQ(reader.readValue(key, ""), "Error");
}

TEST_F(HiveFileTextTest, ReadsAHandWrittenHive) {
  writeHive(
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; the converter's settings, edited by hand\r\n"
      "[hkey_local_machine\\Software\\TonvaleConversion\\Settings]\r\n"
      "\"mainDecodePath\" = \"/home/me/Music\"   \r\n"
      "@=\"default text\"\r\n"
      "\"count\"=dword:0000002a\n"
      "\"lines\"=hex(1):61,0a,\\\n"
      "   62\n"
      "[HKEY_CURRENT_USER\\Software]\n"
      "\"x\"=\"y\"\n");
  const std::string key = "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings";
  EXPECT_EQ(install().readValue(key, "mainDecodePath"), "/home/me/Music");
  EXPECT_EQ(kestra().readValue(key, "count", ""), "*");  // 0x2a, then the NUL bytes
  EXPECT_EQ(install().readValue(key, ""), "default text");
  EXPECT_EQ(install().readValue(key, "lines"), "a\nb");
  EXPECT_EQ(install().readValue("HKEY_CURRENT_USER\\Software", "x"), "y");
}

// A hand-edited hex(0) value lacks a terminator and is shorter than the
// buffer: kestra keeps the blanks that filled the buffer, install the bytes
// the query returned.
TEST_F(HiveFileTextTest, UnterminatedShortValue) {
  writeHive(
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Raw]\n"
      "\"v\"=hex(0):61,62,63\n\n");
  EXPECT_EQ(kestra().readValue("HKEY_CURRENT_USER\\Raw", "v", "fallback"),
            "abc" + std::string(511, ' '));
  EXPECT_EQ(install().readValue("HKEY_CURRENT_USER\\Raw", "v"), "abc");
}

TEST_F(HiveFileTextTest, KeepsAStrayBackslashOfAHandEdit) {
  writeHive(
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software]\n"
      "\"path\"=\"C:\\Music\\Rock\"\n");
  EXPECT_EQ(install().readValue("HKEY_CURRENT_USER\\Software", "path"), "C:\\Music\\Rock");
}

TEST_F(HiveFileTextTest, AHandEditedValueSurvivesTheNextWrite) {
  install().createKey(settingsKey);
  install().setValue(settingsKey, "a", "1");
  std::string text = hiveText();
  text.replace(text.find("\"1\""), 3, "\"edited\"");
  text += "[HKEY_CURRENT_USER\\Added]\n\"n\"=\"v\"\n";
  writeHive(text);
  install().setValue(settingsKey, "b", "2");
  EXPECT_EQ(install().readValue(settingsKey, "a"), "edited");
  EXPECT_EQ(install().readValue("HKEY_CURRENT_USER\\Added", "n"), "v");
  EXPECT_NE(hiveText().find("[HKEY_CURRENT_USER\\Added]\n\"n\"=\"v\"\n"), std::string::npos);
}

}  // namespace
}  // namespace tonvale::registry
