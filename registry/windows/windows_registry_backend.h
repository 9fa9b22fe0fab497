#pragma once

#include <memory>

#include "registry/registry_backend.h"

namespace tonvale::registry {

// The registry backend over the Windows registry itself, through advapi32's
// wide-character calls. Names and string data cross as UTF-8 here and as
// UTF-16 in the registry, so any program that reads the registry sees the
// same text; a name or string that is not valid UTF-8 is refused
// (ERROR_NO_UNICODE_TRANSLATION) rather than stored as something else. The
// platform's own error codes come back unchanged.
[[nodiscard]] std::unique_ptr<RegistryBackend> openWindowsRegistry();

}  // namespace tonvale::registry
