#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kestra/settings/settings.h"
#include "kestra/settings/settings_table.h"
#include "registry/custom_registry.h"

namespace tonvale {

// Reads and writes the settings under the settings key, in the order of
// the settings table.
class SettingsStore {
 public:
  explicit SettingsStore(const registry::KestraRegistry& registry);

  // Each setting from its stored text; a missing value, or a text that does
  // not convert to the setting's type, gives the default. Remembers what it
  // read, so that write() knows what this run changed.
  [[nodiscard]] Settings read();

  // Stores the settings this run changed, each on the file as it is then, so
  // that a setting another running copy stored meanwhile is not set back.
  // A setting this run did not change is stored only where the file still
  // holds what was read at the start and that is not its stored form (a
  // missing value, "1" for "True", a text of the wrong type). Every written
  // value is read back; the result names the settings that could not be
  // stored (the registry's writes report nothing), empty when all were.
  [[nodiscard]] std::vector<std::string> write(const Settings& settings) const;

 private:
  // The value's text as the file holds it now; nothing when it is missing.
  [[nodiscard]] std::optional<std::string> storedNow(const SettingDefinition& setting) const;

  const registry::KestraRegistry& registry_;
  bool hasRead_ = false;
  // Per setting of the table, from the last read(): the text the file held
  // and the stored form of the value it gave.
  std::array<std::optional<std::string>, settingCount> textsAtRead_;
  std::array<std::string, settingCount> valuesAtRead_;
};

// What the user is told when the settings file could not take the settings:
// the next start would otherwise silently come up with the old ones.
[[nodiscard]] std::string settingsNotStoredText(const std::vector<std::string>& names);

}  // namespace tonvale
