#include "kestra/settings/settings_store.h"

#include <type_traits>

#include "common/run_time_error.h"
#include "common/text_conversion.h"
#include "kestra/settings/program_identity.h"

namespace tonvale {
namespace {

// Throws RunTimeError, the field left as it was, for a text of another type.
void assignFromText(Settings& settings, const SettingDefinition& setting, const std::string& text) {
  std::visit(
      [&](auto field) {
        using Value = std::remove_reference_t<decltype(settings.*field)>;
        if constexpr (std::is_same_v<Value, bool>) {
          settings.*field = textToBoolean(text);
        } else if constexpr (std::is_same_v<Value, std::int16_t>) {
          settings.*field = textToInteger16(text);
        } else {
          settings.*field = text;
        }
      },
      setting.field);
}

std::string storedText(const Settings& settings, const SettingDefinition& setting) {
  return std::visit(
      [&](auto field) -> std::string {
        const auto& value = settings.*field;
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>) {
          return booleanToText(value);
        } else if constexpr (std::is_same_v<Value, std::int16_t>) {
          return integerToText(value);
        } else {
          return value;
        }
      },
      setting.field);
}

}  // namespace

SettingsStore::SettingsStore(const registry::KestraRegistry& registry) : registry_(registry) {}

std::optional<std::string> SettingsStore::storedNow(const SettingDefinition& setting) const {
  // No stored text holds a NUL (reading stops at the first), so this default
  // can only mean that the value is missing.
  static const std::string missing(1, '\0');
  std::string text = registry_.readValue(settingsKeyPath, std::string(setting.name), missing);
  if (text == missing) return std::nullopt;
  return text;
}

Settings SettingsStore::read() {
  // A stored text that is missing, or is not a value of the setting's type,
  // leaves the default; the value in memory is written back at quit.
  Settings settings = defaultSettings();
  const auto& table = settingsTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const SettingDefinition& setting = table[i];
    textsAtRead_[i] = storedNow(setting);
    if (textsAtRead_[i]) {
      try {
        assignFromText(settings, setting, *textsAtRead_[i]);
      } catch (const RunTimeError&) {
      }
      bringIntoRange(settings);
    }
    valuesAtRead_[i] = storedText(settings, setting);
  }
  hasRead_ = true;
  return settings;
}

std::vector<std::string> SettingsStore::write(const Settings& settings) const {
  std::vector<std::string> notStored;
  const auto& table = settingsTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const SettingDefinition& setting = table[i];
    const std::string text = storedText(settings, setting);
    const bool changedInThisRun = !hasRead_ || text != valuesAtRead_[i];
    if (!changedInThisRun) {
      const std::optional<std::string> now = storedNow(setting);
      if (now == text || now != textsAtRead_[i]) continue;
    }
    registry_.setValue(settingsKeyPath, std::string(setting.name), text);
    if (storedNow(setting) != text) notStored.emplace_back(setting.name);
  }
  return notStored;
}

std::string settingsNotStoredText(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return "The settings could not be saved (" + list +
         "). The next start uses the settings saved before. The settings file or its folder "
         "may be read-only, or the disk full.";
}

}  // namespace tonvale
