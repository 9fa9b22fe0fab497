// Stands in for the converter that "Convert to ...." starts: writes each
// argument after the program's name as one line of UTF-8 into the file that
// TONVALE_RECORD_ARGUMENTS names, so that a test sees exactly what arrived.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const wchar_t* const record = ::_wgetenv(L"TONVALE_RECORD_ARGUMENTS");
  if (record == nullptr) return 2;
  std::FILE* const out = ::_wfopen(record, L"wb");
  if (out == nullptr) return 1;
  for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", utf8(argv[i]).c_str());
  return std::fclose(out) == 0 ? 0 : 1;
}
