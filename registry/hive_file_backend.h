#pragma once

#include <memory>
#include <string>

#include "registry/registry_backend.h"

namespace tonvale::registry {

// Where the hive file lives: $TONVALE_REGISTRY when set, else
// $XDG_CONFIG_HOME/tonvale/registry.reg, else ~/.config/tonvale/registry.reg.
[[nodiscard]] std::string defaultHivePath();

// The registry backend over one hive file in the .reg text format. Every
// change is a locked read-modify-write that replaces the file atomically.
[[nodiscard]] std::unique_ptr<RegistryBackend> openHiveFile(const std::string& path);

}  // namespace tonvale::registry
