#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "registry/registry_backend.h"

namespace tonvale::registry {

// Key and value names compare without regard to ASCII letter case, as on the
// platform; a map ordered by this keeps the case a name was created with.
struct NameLess {
  using is_transparent = void;
  [[nodiscard]] bool operator()(std::string_view a, std::string_view b) const;
};

struct HiveValue {
  std::uint32_t type = typeString;
  std::string data;  // the bytes as stored, a string without its terminator
};

struct HiveKey {
  std::map<std::string, HiveValue, NameLess> values;
  std::map<std::string, std::unique_ptr<HiveKey>, NameLess> subKeys;
};

// The platform's limit on key levels below a root; it also bounds how deep
// the hive's recursive parts go for a file written by someone else.
inline constexpr std::size_t maxKeyDepth = 512;

// Where a key lives: its root and the key names below it, outermost first.
struct KeyAddress {
  KeyHandle root = noRoot;
  std::vector<std::string> names;
};

// The whole registry as held in the hive file: the seven roots and the keys
// below them.
class Hive {
 public:
  [[nodiscard]] HiveKey* find(const KeyAddress& address);
  [[nodiscard]] const HiveKey* find(const KeyAddress& address) const;

  // Creates every missing key along the address. `created` tells whether any
  // key was new.
  HiveKey& create(const KeyAddress& address, bool& created);

  [[nodiscard]] const HiveKey& root(std::size_t index) const { return roots_.at(index); }

 private:
  std::array<HiveKey, 7> roots_;
};

}  // namespace tonvale::registry
