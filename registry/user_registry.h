#pragma once

#include <memory>

#include "registry/registry_backend.h"

namespace tonvale::registry {

// The registry both programs keep their keys in for this user: where the
// platform has no registry of its own, the hive file (defaultHivePath()).
// The one place a program opens it.
[[nodiscard]] std::unique_ptr<RegistryBackend> openUserRegistry();

}  // namespace tonvale::registry
