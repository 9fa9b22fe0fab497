/*
 * Converts between the program's UTF-8 and Windows' UTF-16. Each direction calls the Win32
 * conversion twice: the first call asks for the length, and the second fills a buffer of exactly
 * that size.
 */
#include "common/windows/wide_text.h"

#include <windows.h>

#include <climits>

namespace tonvale::windows {

std::optional<std::wstring> toWide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  // The Win32 conversion calls take an int length, so a longer text cannot be passed whole and is
  // refused.
  if (utf8.size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(utf8.size());
  const int needed =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(),
                            needed) != needed)
    return std::nullopt;
  return wide;
}

std::string toUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  // One UTF-16 unit yields at most 3 UTF-8 bytes, so this bound keeps the output length within an
  // int.
  if (utf16.size() > INT_MAX / 3) return {};
  const int length = static_cast<int>(utf16.size());
  const int needed =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

}  // namespace tonvale::windows
