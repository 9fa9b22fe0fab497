/*
 * Gives the MP3 options' accepted values and their stored forms. The sampling and bit-rate tables
 * are built once from the core's arrays, each value paired with its position, and are used both to
 * turn a value into an index and to list the allowed values in messages. Presets are found by
 * number or by a normalised name in audio::mp3Presets(), with 0 or "custom" meaning custom values,
 * and the same list makes the preset help text.
 */
#include "cli/mp3_choices.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "audiofile/mp3_encoder_settings.h"
#include "audiofile/mp3_presets.h"
#include "common/text_case.h"
#include "kestra/conversion/mp3_index_tables.h"

namespace tonvale::cli {
namespace {

// The command line accepts exactly what a stored index can name: each value
// of the core's table with its position as the index.
template <typename Value, std::size_t size>
std::vector<TableEntry> entriesOf(const std::array<Value, size>& values) {
  std::vector<TableEntry> table;
  for (std::size_t index = 0; index < size; ++index) {
    // The value at position 2 becomes the entry {value, 2}.
    table.push_back({static_cast<std::int32_t>(values[index]), static_cast<std::int16_t>(index)});
  }
  return table;
}

std::string normalisedName(const std::string& name) {
  std::string result;
  for (const char c : name)
    if (c != ' ' && c != '-' && c != '_') result += c;
  return asciiLowerCase(result);
}

}  // namespace

const std::vector<TableEntry>& samplingFrequencyChoices() {
  // Built on the first call, then reused.
  static const std::vector<TableEntry> table = entriesOf(samplingFrequencyTable);
  return table;
}

const std::vector<TableEntry>& bitrateChoices() {
  static const std::vector<TableEntry> table = entriesOf(bitrateTable);
  return table;
}

std::optional<std::int16_t> indexOf(const std::vector<TableEntry>& table, std::int32_t value) {
  // The first entry with the value wins; no match gives nullopt.
  const auto found = std::find_if(table.begin(), table.end(), [value](const TableEntry& entry) {
    return entry.value == value;
  });
  if (found == table.end()) return std::nullopt;
  return found->index;
}

std::string allowedValuesText(const std::vector<TableEntry>& table) {
  std::string text;
  for (const TableEntry& entry : table) {
    // The comma goes only between entries; an empty table gives "".
    if (!text.empty()) text += ", ";
    text += std::to_string(entry.value);
  }
  return text;
}

std::optional<std::int16_t> presetNumberFor(const std::string& nameOrNumber) {
  const std::string wanted = normalisedName(nameOrNumber);
  // Since the input is normalised first, "Custom" and "cus-tom" also mean 0.
  if (wanted == "custom" || wanted == "0") return std::int16_t{0};
  int number = 0;
  const auto parsed = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
  // Only a string that parses to its end is a number; "19x" is looked up as a name. The hyphen is
  // stripped earlier, so "-5" is read as 5.
  const bool isNumber = parsed.ec == std::errc() && parsed.ptr == wanted.data() + wanted.size();
  for (const audio::Mp3Preset& preset : audio::mp3Presets()) {
    // The first preset whose number or normalised name matches is returned.
    if (isNumber ? preset.number == number : normalisedName(std::string(preset.name)) == wanted)
      return preset.number;
  }
  return std::nullopt;
}

std::string presetListText() {
  std::string text = "   0  custom      the bit rate, rate and channel options\n";
  for (const audio::Mp3Preset& preset : audio::mp3Presets()) {
    std::string number = std::to_string(preset.number);
    std::string name(preset.name);
    // The number is right-aligned in four columns and the name padded to twelve; a six-letter name
    // gets six spaces, and a name of twelve or more gets one.
    text += std::string(4 - std::min<std::size_t>(4, number.size()), ' ') + number + "  " + name +
            std::string(name.size() < 12 ? 12 - name.size() : 1, ' ') +
            std::string(preset.description) + "\n";
  }
  return text;
}

std::string presetNamesText() {
  std::string text = "custom";
  for (const audio::Mp3Preset& preset : audio::mp3Presets()) {
    text += ", " + std::string(preset.name);
  }
  return text;
}

std::int16_t channelModeFor(ChannelChoice choice) {
  switch (choice) {
    case ChannelChoice::mono:
      // Mono is stored as 0; the two-channel modes use the encoder's constants.
      return 0;
    case ChannelChoice::stereo:
      return audio::channel_mode::stereo;
    case ChannelChoice::jointStereo:
      return audio::channel_mode::jointStereo;
  }
  // Reached only for a value outside the enumerators; it gives joint stereo.
  return audio::channel_mode::jointStereo;
}

}  // namespace tonvale::cli
