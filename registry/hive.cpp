/*
 * Looks up and creates keys by walking an address's names down from its root, one sub-key map per
 * level, with names compared without regard to ASCII letter case.
 */
#include "registry/hive.h"

#include <algorithm>
#include <utility>

#include "registry/root_names.h"

namespace tonvale::registry {
namespace {

// Only A to Z fold, so bytes of other letters, UTF-8 sequences included, compare as they are.
constexpr char foldCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

}  // namespace

bool NameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The comparison is unsigned, so bytes above 127 sort after ASCII rather than before it.
    return static_cast<unsigned char>(foldCase(x)) < static_cast<unsigned char>(foldCase(y));
  });
}

const HiveKey* Hive::find(const KeyAddress& address) const {
  if (!isRootHandle(address.root)) return nullptr;
  const HiveKey* key = &roots_[rootIndex(address.root)];
  for (const std::string& name : address.names) {
    const auto sub = key->subKeys.find(name);
    if (sub == key->subKeys.end()) return nullptr;
    key = sub->second.get();
  }
  return key;
}

HiveKey* Hive::find(const KeyAddress& address) {
  return const_cast<HiveKey*>(std::as_const(*this).find(address));
}

HiveKey& Hive::create(const KeyAddress& address, bool& created) {
  created = false;
  // at() throws std::out_of_range for an index past the seven roots, where find returns null
  // instead.
  HiveKey* key = &roots_.at(rootIndex(address.root));
  for (const std::string& name : address.names) {
    auto sub = key->subKeys.find(name);
    if (sub == key->subKeys.end()) {
      sub = key->subKeys.emplace(name, std::make_unique<HiveKey>()).first;
      // Once any level is new, created stays true for the rest of the walk.
      created = true;
    }
    key = sub->second.get();
  }
  return *key;
}

}  // namespace tonvale::registry
