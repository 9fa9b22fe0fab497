#include <windows.h>

#include "cli/interrupt_signal.h"
#include "cli/terminal_streams.h"

namespace tonvale::cli {
namespace {

bool isConsole(DWORD which) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

}  // namespace

bool inputIsTerminal() {
  return isConsole(STD_INPUT_HANDLE);
}

bool errorsGoToTerminal() {
  return isConsole(STD_ERROR_HANDLE);
}

std::size_t errorTerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO information{};
  if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &information)) {
    const int columns = information.srWindow.Right - information.srWindow.Left + 1;
    if (columns > 0) return static_cast<std::size_t>(columns);
  }
  return 80;
}

// Byte by byte from the handle, so that nothing is read ahead. Ctrl+C ends
// a console read with nothing read; the answer is then no answer. The
// console's handle signals once there is input to read.
std::optional<std::string> readAnswerLine(const std::function<void()>& meanwhile) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  constexpr DWORD waitMilliseconds = 10;
  while (meanwhile && ::WaitForSingleObject(input, waitMilliseconds) == WAIT_TIMEOUT) {
    if (InterruptSignal::received() != 0) return std::nullopt;
    meanwhile();
  }
  std::string line;
  char c = 0;
  while (true) {
    DWORD got = 0;
    const bool read = ::ReadFile(input, &c, 1, &got, nullptr) != 0;
    if (InterruptSignal::received() != 0) return std::nullopt;
    if (!read || got == 0) return line.empty() ? std::nullopt : std::optional(line);
    if (c == '\n') {
      if (line.ends_with('\r')) line.pop_back();
      return line;
    }
    line += c;
  }
}

}  // namespace tonvale::cli
