#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvale::cli {

// The values the MP3 options accept on the command line, each with what the
// movie's MP3 panel would store for it: the core's sampling-frequency and
// bit-rate tables (by index) and the preset table (by number).
struct TableEntry {
  std::int32_t value;  // Hz or kbit/s
  std::int16_t index;
};

[[nodiscard]] const std::vector<TableEntry>& samplingFrequencyChoices();
[[nodiscard]] const std::vector<TableEntry>& bitrateChoices();

[[nodiscard]] std::optional<std::int16_t> indexOf(const std::vector<TableEntry>& table,
                                                  std::int32_t value);
// "8000, 11025, ..." for a message.
[[nodiscard]] std::string allowedValuesText(const std::vector<TableEntry>& table);

// A preset by its number or its name (letter case, blanks, "-" and "_" do
// not matter: "cbr128", "CBR 128" and "19" are one preset). "custom" and 0
// select the custom values.
[[nodiscard]] std::optional<std::int16_t> presetNumberFor(const std::string& nameOrNumber);
// Every preset, one per line: number, name, description.
[[nodiscard]] std::string presetListText();
[[nodiscard]] std::string presetNamesText();

// The channel modes the MP3 panel stores: 0 is mono, any other value two
// channels handed on as the mode.
enum class ChannelChoice { mono, stereo, jointStereo };
[[nodiscard]] std::int16_t channelModeFor(ChannelChoice choice);

}  // namespace tonvale::cli
