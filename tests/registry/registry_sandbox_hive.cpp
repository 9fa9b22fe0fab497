#include "tests/registry/hive_sandbox.h"

namespace tonvale::registry {

std::unique_ptr<RegistrySandbox> makeRegistrySandbox() {
  return std::make_unique<HiveSandbox>();
}

std::unique_ptr<RegistrySandbox> makeUnwritableRegistrySandbox() {
  return std::make_unique<HiveSandbox>(HiveSandbox::Storage::blocked);
}

}  // namespace tonvale::registry
