#include "tests/registry/hive_sandbox.h"

namespace tonvale::registry {

std::unique_ptr<RegistrySandbox> makeRegistrySandbox() {
  return std::make_unique<HiveSandbox>();
}

}  // namespace tonvale::registry
