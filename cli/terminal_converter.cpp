#include "cli/terminal_converter.h"

namespace tonvale::cli {

TerminalConverter::TerminalConverter(std::unique_ptr<registry::RegistryBackend> hive, Player& movie,
                                     DesktopServices desktop)
    : hive_(std::move(hive)), program_(*hive_, movie, desktop) {}

void TerminalConverter::start(const std::vector<std::string>& paths) {
  // There is no window to show: the terminal is already there.
  program_.start(
      paths, [] {}, MainProgram::MovieFile::notPlayed);
}

}  // namespace tonvale::cli
