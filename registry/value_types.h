#pragma once

#include <cstdint>

// Value types that a hand-edited hive may hold besides strings. The module
// itself writes only strings.
namespace tonvale::registry::valueType {

inline constexpr std::uint32_t expandString = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t binary = 3;        // REG_BINARY, "hex:"
inline constexpr std::uint32_t dword = 4;         // REG_DWORD, "dword:"
inline constexpr std::uint32_t multiString = 7;   // REG_MULTI_SZ

}  // namespace tonvale::registry::valueType
