#pragma once

#include <cstdint>
#include <string>

#include "registry/registry_backend.h"

namespace tonvale::registry {

// A key the module opened, closed again when the operation returns whatever
// path it takes.
class OpenKey {
 public:
  OpenKey(RegistryBackend& backend, KeyHandle parent, const std::string& subKey,
          std::uint32_t access)
      : backend_(backend), opened_(backend.openKey(parent, subKey, access, key_) == success) {}
  ~OpenKey() {
    if (opened_) static_cast<void>(backend_.closeKey(key_));
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  [[nodiscard]] bool opened() const { return opened_; }
  [[nodiscard]] KeyHandle handle() const { return key_; }

 private:
  RegistryBackend& backend_;
  KeyHandle key_ = noRoot;
  bool opened_;
};

}  // namespace tonvale::registry
