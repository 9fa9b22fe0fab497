#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "cli/terminal_streams.h"

namespace tonvale::cli {

bool inputIsTerminal() {
  return ::isatty(STDIN_FILENO) != 0;
}

bool errorsGoToTerminal() {
  return ::isatty(STDERR_FILENO) != 0;
}

std::size_t errorTerminalColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// Read straight from the descriptor, byte by byte: a buffered stream would
// restart the read after the signal and keep waiting for Enter. A terminal
// hands over its input line by line, so the wait for the first byte is the
// wait for the person.
std::optional<std::string> readAnswerLine(const std::function<void()>& meanwhile) {
  constexpr int waitMilliseconds = 10;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  while (meanwhile) {
    const int ready = ::poll(&input, 1, waitMilliseconds);
    if (ready < 0 && errno == EINTR) return std::nullopt;
    if (ready != 0) break;
    meanwhile();
  }
  std::string line;
  char c = 0;
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) return std::nullopt;
    if (got <= 0) return line.empty() ? std::nullopt : std::optional(line);
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace tonvale::cli
