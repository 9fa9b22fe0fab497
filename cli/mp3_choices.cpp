#include "cli/mp3_choices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "audiofile/mp3_encoder_settings.h"
#include "audiofile/mp3_presets.h"
#include "kestra/conversion/mp3_settings.h"

namespace tonvale::cli {
namespace {

// Reads the core's tables through their own lookups, so that the command
// line accepts exactly what a stored index can name. A lookup past the end
// says so with a message box; this desktop notes it instead.
class TableProbe final : public Desktop {
 public:
  bool missed = false;
  MessageAnswer messageBox(const std::string&, MessageButtons, MessageIcon,
                           const std::string&) override {
    missed = true;
    return MessageAnswer::ok;
  }
  void yield() override {}
  void setProgressVisible(ProgressBar, bool) override {}
  void setProgressValue(ProgressBar, float) override {}
  void redrawNow() override {}
  std::string openFileDialog(const std::string&, const std::string&) override { return {}; }
  std::string browseForFolder(const std::string&, const std::string&) override { return {}; }
  bool openDocument(const std::string&) override { return false; }
  void applySkin(const std::string&, const std::string&) override {}
  void showSplash(const std::string&) override {}
  void minimize() override {}
  void startWindowDrag() override {}
  bool anotherCopyRunning() override { return false; }
  std::string programFolder() override { return {}; }
  // The lookups never end the process.
  [[noreturn]] void endProcess() override { std::abort(); }
};

template <typename Lookup>
std::vector<TableEntry> probeTable(Lookup lookup) {
  std::vector<TableEntry> table;
  TableProbe probe;
  for (std::int16_t index = 0; index < 100; ++index) {
    const std::int32_t value = lookup(index, probe);
    if (probe.missed) break;
    table.push_back({value, index});
  }
  return table;
}

std::string normalisedName(const std::string& name) {
  std::string result;
  for (const unsigned char c : name) {
    if (c == ' ' || c == '-' || c == '_') continue;
    result += static_cast<char>(std::tolower(c));
  }
  return result;
}

}  // namespace

const std::vector<TableEntry>& samplingFrequencyChoices() {
  static const std::vector<TableEntry> table = probeTable(
      [](std::int16_t index, Desktop& desktop) { return samplingFreqFromIndex(index, desktop); });
  return table;
}

const std::vector<TableEntry>& bitrateChoices() {
  static const std::vector<TableEntry> table = probeTable(
      [](std::int16_t index, Desktop& desktop) { return bitrateFromIndex(index, desktop); });
  return table;
}

std::optional<std::int16_t> indexOf(const std::vector<TableEntry>& table, std::int32_t value) {
  const auto found = std::find_if(table.begin(), table.end(), [value](const TableEntry& entry) {
    return entry.value == value;
  });
  if (found == table.end()) return std::nullopt;
  return found->index;
}

std::string allowedValuesText(const std::vector<TableEntry>& table) {
  std::string text;
  for (const TableEntry& entry : table) {
    if (!text.empty()) text += ", ";
    text += std::to_string(entry.value);
  }
  return text;
}

std::optional<std::int16_t> presetNumberFor(const std::string& nameOrNumber) {
  const std::string wanted = normalisedName(nameOrNumber);
  if (wanted == "custom" || wanted == "0") return std::int16_t{0};
  int number = 0;
  const auto parsed = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
  const bool isNumber = parsed.ec == std::errc() && parsed.ptr == wanted.data() + wanted.size();
  for (const audio::Mp3Preset& preset : audio::mp3Presets()) {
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
      return 0;
    case ChannelChoice::stereo:
      return audio::channel_mode::stereo;
    case ChannelChoice::jointStereo:
      return audio::channel_mode::jointStereo;
  }
  return audio::channel_mode::jointStereo;
}

}  // namespace tonvale::cli
