/*
 * Maps the movie's command names to commands and their guards in one fixed table, searched from
 * the start.
 */
#include "kestra/ui/command_table.h"

#include <array>
#include <string>

#include "common/text_case.h"

namespace tonvale {
namespace {

using enum MovieCommand;
using enum CommandGuard;

// Names must be lower case, because only the incoming text is lower-cased and a mixed-case entry
// would never match. Starting a batch and removing files wait for idle, and cancel needs a running
// batch.
constexpr std::array<CommandEntry, 21> commandTable{{
    {"mini", mini, none},
    {"drag", drag, none},
    {"quit", quit, none},
    {"wavoptionupdated", wavOptionUpdated, none},
    {"mp3optionupdated", mp3OptionUpdated, none},
    {"bitrateslider", bitrateSlider, none},
    {"presetupdated", presetUpdated, none},
    {"browse", browse, none},
    {"startconversion", startConversion, whileIdle},
    {"addfile", addFile, none},
    {"removefile", removeFile, whileIdle},
    {"removeall", removeAll, whileIdle},
    {"cancel", cancel, whileBatchRuns},
    {"userpressok", userPressOk, none},
    {"help", help, none},
    {"about", about, none},
    {"mainoption", mainOption, none},
    {"close_options", closeOptions, none},
    {"showinfolder", showInFolder, none},
    {"showallinfolder", showAllInFolder, none},
    {"loudnessoptionupdated", loudnessOptionUpdated, none},
}};

}  // namespace

std::optional<CommandEntry> findCommand(std::string_view text) {
  // For example, "StartConversion" becomes "startconversion" and finds its entry.
  const std::string lower = asciiLowerCase(text);
  for (const CommandEntry& entry : commandTable)
    if (entry.name == lower) return entry;
  return std::nullopt;
}

}  // namespace tonvale
