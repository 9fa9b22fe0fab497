/*
 * Finds the running executable's folder from its module path, and returns "." when no path or
 * separator is found.
 */
#include <windows.h>

#include <string>

#include "cli/program_folder.h"
#include "common/windows/wide_text.h"

namespace tonvale::cli {

std::string runningProgramFolder() {
  std::wstring program(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return ".";
    // A length below the buffer size means the whole name fit; a length equal to it means the name
    // was cut, so the buffer doubles and the call repeats.
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);  // the name was cut short
  }
  const std::size_t separator = program.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return ".";
  return windows::toUtf8(std::wstring_view(program).substr(0, separator));
}

}  // namespace tonvale::cli
