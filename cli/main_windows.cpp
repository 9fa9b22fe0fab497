#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "cli/console_stream_windows.h"
#include "common/windows/wide_text.h"

// Windows hands the arguments over as UTF-16; the program takes them as
// UTF-8, so that a path in any script arrives whole whatever the code page.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(tonvale::windows::toUtf8(argv[i]));
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  pointers.push_back(nullptr);
  const tonvale::cli::ConsoleStreams streams;
  return tonvale::cli::runCli(argc, pointers.data());
}
