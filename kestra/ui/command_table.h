#pragma once

#include <optional>
#include <string_view>

namespace tonvale {

// Every command the movie raises.
enum class MovieCommand {
  mini,
  drag,
  quit,
  wavOptionUpdated,
  mp3OptionUpdated,
  bitrateSlider,
  presetUpdated,
  browse,
  startConversion,
  addFile,
  removeFile,
  removeAll,
  cancel,
  userPressOk,
  help,
  about,
  mainOption,
  closeOptions,
  // Ours, beyond the original set: the file manager shows the outputs.
  showInFolder,
  showAllInFolder,
  // The loudness options changed.
  loudnessOptionUpdated,
};

// Whether a command runs only while no batch runs, only while one does, or
// always. A command whose guard fails does nothing and shows nothing.
enum class CommandGuard { none, whileIdle, whileBatchRuns };

struct CommandEntry {
  std::string_view name;  // as the movie spells it, in lower case
  MovieCommand command;
  CommandGuard guard;
};

// The command named by the movie's text: the text is lower-cased (ASCII, no
// trimming) and compared with each name in table order; the first equal name
// decides. Nothing for an unknown or empty text.
[[nodiscard]] std::optional<CommandEntry> findCommand(std::string_view text);

}  // namespace tonvale
