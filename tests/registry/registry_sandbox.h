#pragma once

#include <memory>

#include "registry/registry_backend.h"

namespace tonvale::registry {

// A registry of one test's own, on the platform's real storage: a hive file in
// a fresh folder on Linux; on Windows the system's registry, with the
// predefined roots this process sees turned to fresh keys that go with the
// sandbox. One sandbox at a time per process.
class RegistrySandbox {
 public:
  virtual ~RegistrySandbox() = default;

  [[nodiscard]] virtual RegistryBackend& backend() = 0;

  // A second backend on the same registry, as another program would open it.
  [[nodiscard]] virtual std::unique_ptr<RegistryBackend> openAnother() const = 0;

  // True while nothing at all has been written.
  [[nodiscard]] virtual bool untouched() const = 0;

  // Tells whether anything was written (even the same data again) since the
  // watch was made.
  class WriteWatch {
   public:
    virtual ~WriteWatch() = default;
    [[nodiscard]] virtual bool sawWrites() const = 0;
  };
  [[nodiscard]] virtual std::unique_ptr<WriteWatch> watchWrites() const = 0;
};

// The platform's sandbox; one source file per platform.
[[nodiscard]] std::unique_ptr<RegistrySandbox> makeRegistrySandbox();

// A sandbox that can be read but refuses every write, as a registry does to
// a program without the right to change it.
[[nodiscard]] std::unique_ptr<RegistrySandbox> makeUnwritableRegistrySandbox();

}  // namespace tonvale::registry
