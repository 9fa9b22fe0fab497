/*
 * Resolves a root's full name, in exact case, to its handle; any other name gives noRoot.
 */
#include "registry/custom_registry.h"
#include "registry/root_names.h"

namespace tonvale::registry {

KeyHandle getRootKey(std::string_view rootName) {
  for (const RootName& root : rootNames) {
    if (root.name == rootName) return root.handle;
  }
  return noRoot;
}

}  // namespace tonvale::registry
