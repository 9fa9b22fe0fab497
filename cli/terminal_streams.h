#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tonvale::cli {

// What the process's standard streams are connected to, and the one read
// from standard input: the terminal's side of the platform.

// Whether standard input is a terminal a person may answer at.
[[nodiscard]] bool inputIsTerminal();
// Whether standard error, where messages and progress go, is a terminal.
[[nodiscard]] bool errorsGoToTerminal();
// The width of the terminal standard error goes to, 80 when it cannot tell.
[[nodiscard]] std::size_t errorTerminalColumns();

// One line from standard input, without its line end, read so that a signal
// interrupts the wait. Nothing when the read fails or is interrupted, or at
// the end of the input with no text before it. `meanwhile` (when given) runs
// over and over, every few milliseconds, until the person has typed the line.
[[nodiscard]] std::optional<std::string> readAnswerLine(
    const std::function<void()>& meanwhile = {});

}  // namespace tonvale::cli
