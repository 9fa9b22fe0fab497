#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tonvale::testing {

// A program running on a pseudo-terminal of its own, as on a person's
// terminal: its standard input, output and error are the terminal, which is
// 120 columns wide. The test reads what the screen received and types.
class TerminalProcess {
 public:
  TerminalProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {});
  ~TerminalProcess();
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

  // Everything the terminal received so far, escape sequences included.
  [[nodiscard]] const std::string& screen();
  // Waits until the screen holds `text` (true), or the program ended or
  // `limit` passed (false).
  bool waitFor(const std::string& text, std::chrono::milliseconds limit);
  // Types `keys` as a person does (a line ends with "\n").
  void type(const std::string& keys);
  // Waits for the program to end and gives its exit status (128 + the
  // signal for one that ended on a signal); -1 after `limit`.
  int wait(std::chrono::milliseconds limit);

 private:
  void readAvailable(int milliseconds);

  int terminal_ = -1;
  int processId_ = -1;
  int status_ = -1;
  std::string screen_;
};

}  // namespace tonvale::testing
