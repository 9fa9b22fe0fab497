/*
 * Asks the system for this program's full path and joins its folder with the converter's file
 * name.
 */
#include "install/windows/converter_beside_installer.h"

#include <windows.h>

#include "common/windows/wide_text.h"

namespace tonvale::install::windows {
namespace {

// The full path of this program; paths beyond MAX_PATH included.
std::wstring runningProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A length equal to the buffer's size means the path was cut short, so the buffer doubles and
    // the call repeats.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::string converterBesideInstaller() {
  const std::wstring program = runningProgramPath();
  // With no backslash, npos + 1 wraps to 0 and the folder is empty, leaving the bare file name;
  // for C:\App\install.exe the folder is C:\App\.
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
  return tonvale::windows::toUtf8(folder) + converterProgramName;
}

}  // namespace tonvale::install::windows
