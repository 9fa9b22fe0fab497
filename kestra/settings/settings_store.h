#pragma once

#include "kestra/settings/settings.h"
#include "registry/custom_registry.h"

namespace tonvale {

// Reads and writes the ten settings under the settings key, in the order of
// the settings table.
class SettingsStore {
 public:
  explicit SettingsStore(const registry::KestraRegistry& registry);

  // Each setting from its stored text; a missing value, or a text that does
  // not convert to the setting's type, gives the default.
  [[nodiscard]] Settings read() const;

  // Every setting in its stored text form, changed or not.
  void write(const Settings& settings) const;

 private:
  const registry::KestraRegistry& registry_;
};

}  // namespace tonvale
