/*
 * Runs a program on a pseudo-terminal of its own and lets a test watch and drive it. The
 * constructor forks with forkpty, keeping the master side in terminal_ and the child's id in
 * processId_. screen, waitFor and wait pull what arrived into screen_ through readAvailable, and
 * type writes keys to the same descriptor. status_ stays -1 until waitFor or wait reaps the child,
 * and the destructor kills and reaps it only if neither did.
 */
#include "tests/support/terminal_process.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tonvale::testing {

TerminalProcess::TerminalProcess(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment) {
  // 40 rows by 120 columns: the size the child finds on its terminal.
  winsize size{};
  size.ws_row = 40;
  size.ws_col = 120;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  processId_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
  if (processId_ < 0) throw std::runtime_error("forkpty failed");
  if (processId_ == 0) {
    // Runs only in the child, before execv; each entry is "NAME=value" and stays valid because the
    // process is replaced or exits right after. TERM is set afterwards, so it wins over any entry
    // for it.
    for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    ::setenv("TERM", "xterm", 1);
    // execv wants char*, so the pointers come from argv, the child's own copy, and end with the
    // null execv needs; if execv fails, _exit(127) is what wait then reports.
    std::vector<char*> pointers;
    for (std::string& text : argv) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    ::execv(program.c_str(), pointers.data());
    ::_exit(127);
  }
}

TerminalProcess::~TerminalProcess() {
  // status_ < 0 means the child was never reaped, so it is killed and waited for, leaving no
  // zombie.
  if (status_ < 0 && processId_ > 0) {
    ::kill(processId_, SIGKILL);
    ::waitpid(processId_, nullptr, 0);
  }
  if (terminal_ >= 0) ::close(terminal_);
}

void TerminalProcess::readAvailable(int milliseconds) {
  pollfd screen{terminal_, POLLIN, 0};
  // Makes a single read of at most 4096 bytes per call; poll gives 0 on timeout, so callers loop.
  if (::poll(&screen, 1, milliseconds) <= 0) return;
  char buffer[4096];
  const ssize_t got = ::read(terminal_, buffer, sizeof buffer);
  if (got > 0) screen_.append(buffer, static_cast<std::size_t>(got));
}

const std::string& TerminalProcess::screen() {
  readAvailable(0);
  return screen_;
}

bool TerminalProcess::waitFor(const std::string& text, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (screen_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= end) return false;
    // With WNOHANG, waitpid gives 0 while the child runs, and status_ goes back to -1 then,
    // because status_ >= 0 marks an ended child.
    if (status_ < 0 && ::waitpid(processId_, &status_, WNOHANG) == 0) status_ = -1;
    readAvailable(20);
    if (status_ >= 0 && screen_.find(text) == std::string::npos) {
      // Ended: what it wrote last may still be in the terminal.
      readAvailable(0);
      return screen_.find(text) != std::string::npos;
    }
  }
  return true;
}

void TerminalProcess::type(const std::string& keys) {
  if (::write(terminal_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    throw std::runtime_error("typing into the terminal failed");
}

int TerminalProcess::wait(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (status_ < 0) {
    int status = 0;
    const pid_t ended = ::waitpid(processId_, &status, WNOHANG);
    if (ended == processId_) {
      status_ = status;
      break;
    }
    if (std::chrono::steady_clock::now() >= end) return -1;
    readAvailable(20);
  }
  readAvailable(0);
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  // A child killed by SIGKILL (9) gives 128 + 9 = 137.
  return 128 + WTERMSIG(status_);
}

}  // namespace tonvale::testing
