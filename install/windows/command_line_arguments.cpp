/*
 * Splits the wide command line with the shell's parser and converts each argument to UTF-8.
 */
#include "install/windows/command_line_arguments.h"

#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <shellapi.h>

#include "common/windows/wide_text.h"

namespace tonvale::install::windows {

std::vector<std::string> commandLineArguments() {
  int count = 0;
  wchar_t** const arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> result;
  // A failed split yields no arguments at all, not even the program's name.
  if (arguments == nullptr) return result;
  for (int i = 0; i < count; ++i) result.push_back(tonvale::windows::toUtf8(arguments[i]));
  ::LocalFree(arguments);
  return result;
}

}  // namespace tonvale::install::windows
