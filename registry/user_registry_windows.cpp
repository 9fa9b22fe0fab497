/*
 * Supplies the user registry as the Windows registry through its advapi32 backend.
 */
#include "registry/user_registry.h"
#include "registry/windows/windows_registry_backend.h"

namespace tonvale::registry {

std::unique_ptr<RegistryBackend> openUserRegistry() {
  return openWindowsRegistry();
}

}  // namespace tonvale::registry
