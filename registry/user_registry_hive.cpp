/*
 * Supplies the user registry as the hive file at its default path.
 */
#include "registry/hive_file_backend.h"
#include "registry/user_registry.h"

namespace tonvale::registry {

std::unique_ptr<RegistryBackend> openUserRegistry() {
  return openHiveFile(defaultHivePath());
}

}  // namespace tonvale::registry
