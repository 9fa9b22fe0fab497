#include "kestra/settings/settings_store.h"

#include <type_traits>

#include "common/run_time_error.h"
#include "common/text_conversion.h"
#include "kestra/settings/program_identity.h"
#include "kestra/settings/settings_table.h"

namespace tonvale {
namespace {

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

Settings SettingsStore::read() const {
  Settings settings;
  for (const SettingDefinition& setting : settingsTable()) {
    const std::string text =
        registry_.readValue(settingsKeyPath, std::string(setting.name), setting.defaultText);
    try {
      assignFromText(settings, setting, text);
    } catch (const RunTimeError&) {
      // A stored text that is not a value of the setting's type counts as
      // missing; the value in memory is written back at quit.
      assignFromText(settings, setting, setting.defaultText);
    }
  }
  return settings;
}

void SettingsStore::write(const Settings& settings) const {
  for (const SettingDefinition& setting : settingsTable()) {
    registry_.setValue(settingsKeyPath, std::string(setting.name), storedText(settings, setting));
  }
}

}  // namespace tonvale
