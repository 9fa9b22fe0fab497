#include "common/windows/wide_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tonvale::windows {
namespace {

// Texts the program hands to Windows: paths with letters of every plane,
// embedded NULs kept, and nothing at all for text that is not UTF-8.
TEST(WideText, CrossesBetweenUtf8AndUtf16) {
  const struct {
    std::string utf8;
    std::optional<std::wstring> utf16;
  } cases[] = {
      {"", L""},
      {"C:\\Music\\plain.wav", L"C:\\Music\\plain.wav"},
      {"T\u00f6ne \u20ac \u65e5\u672c", L"T\u00f6ne \u20ac \u65e5\u672c"},
      {"\U0001F3B5", std::wstring{wchar_t(0xD83C), wchar_t(0xDFB5)}},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
      {"caf\xe9", std::nullopt},        // Latin-1, not UTF-8
      {"\xed\xa0\x80", std::nullopt},   // a surrogate written as UTF-8
      {"\xc0\xaf", std::nullopt},       // an overlong "/"
      {"trail\xe2\x82", std::nullopt},  // cut in the middle of a letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(toWide(c.utf8), c.utf16);
    if (c.utf16) {
      EXPECT_EQ(toUtf8(*c.utf16), c.utf8);
    }
  }
}

// Windows allows a lone surrogate in a name; it reads as the replacement
// character rather than as bytes no UTF-8 reader takes.
TEST(WideText, LoneSurrogateBecomesTheReplacementCharacter) {
  EXPECT_EQ(toUtf8(std::wstring{L'a', wchar_t(0xD800), L'b'}), "a\uFFFDb");
}

}  // namespace
}  // namespace tonvale::windows
