#pragma once

#include <map>
#include <optional>

#include "registry/hive.h"

namespace tonvale::registry {

// The keys a backend has open: each handle stands for a key's address, not
// for the key itself, so a handle whose key another process deleted simply
// finds nothing there any more.
class KeyHandleTable {
 public:
  // The address a handle stands for: the root itself for a root handle, the
  // opened key's for a handle issued here; nothing for any other number.
  [[nodiscard]] std::optional<KeyAddress> addressOf(KeyHandle handle) const;

  [[nodiscard]] KeyHandle issue(KeyAddress address);

  // False when the handle was never issued or is already released.
  [[nodiscard]] bool release(KeyHandle handle);

 private:
  std::map<KeyHandle, KeyAddress> open_;
  KeyHandle next_ = 1;
};

}  // namespace tonvale::registry
