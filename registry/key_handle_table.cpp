/*
 * Maps handle numbers to key addresses: root handles resolve to themselves without an entry, issue
 * hands out rising numbers from 1, and release removes an entry so later lookups of that handle
 * find nothing.
 */
#include "registry/key_handle_table.h"

#include <utility>

#include "registry/root_names.h"

namespace tonvale::registry {

std::optional<KeyAddress> KeyHandleTable::addressOf(KeyHandle handle) const {
  if (isRootHandle(handle)) return KeyAddress{handle, {}};
  const auto entry = open_.find(handle);
  if (entry == open_.end()) return std::nullopt;
  return entry->second;
}

KeyHandle KeyHandleTable::issue(KeyAddress address) {
  // Issued handles never take the numbers of the roots.
  if (next_ >= classesRoot && next_ <= dynData) next_ = dynData + 1;
  const KeyHandle handle = next_++;
  open_.emplace(handle, std::move(address));
  return handle;
}

bool KeyHandleTable::release(KeyHandle handle) {
  return open_.erase(handle) == 1;
}

}  // namespace tonvale::registry
