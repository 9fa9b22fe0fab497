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

std::optional<FileInProgress> TerminalConverter::fileInProgress() const {
  const BatchState& batch = program_.window().batchState();
  const FileList& list = program_.window().fileList();
  if (batch.isIdle || batch.convertIndex < 1 ||
      static_cast<std::size_t>(batch.convertIndex) > list.count()) {
    return std::nullopt;
  }
  const auto position = static_cast<std::size_t>(batch.convertIndex);
  return FileInProgress{position, list.count(), list.at(position)};
}

}  // namespace tonvale::cli
