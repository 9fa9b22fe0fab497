#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "registry/registry_backend.h"

namespace tonvale::registry {

struct RootName {
  std::string_view name;
  KeyHandle handle;
};

// The predefined roots in the platform's order; a key path names them in
// full and in this exact case.
inline constexpr std::array<RootName, 7> rootNames{{
    {"HKEY_CLASSES_ROOT", classesRoot},
    {"HKEY_CURRENT_USER", currentUser},
    {"HKEY_LOCAL_MACHINE", localMachine},
    {"HKEY_USERS", users},
    {"HKEY_PERFORMANCE_DATA", performanceData},
    {"HKEY_CURRENT_CONFIG", currentConfig},
    {"HKEY_DYN_DATA", dynData},
}};

[[nodiscard]] constexpr bool isRootHandle(KeyHandle handle) {
  return handle >= classesRoot && handle <= dynData;
}

// Index of a root handle into rootNames.
[[nodiscard]] constexpr std::size_t rootIndex(KeyHandle root) {
  return static_cast<std::size_t>(root - classesRoot);
}

}  // namespace tonvale::registry
