#pragma once

#include "registry/registry_backend.h"

// The failure codes the hive file backend returns: the platform's own numbers
// for the same conditions, so that a caller written against the platform
// reads them alike.
namespace tonvale::registry::status {

inline constexpr Status fileNotFound = 2;   // missing key or value
inline constexpr Status accessDenied = 5;   // key still has sub-keys; hive not writable
inline constexpr Status invalidHandle = 6;  // handle never issued or already closed
inline constexpr Status notEnoughMemory = 8;
inline constexpr Status invalidParameter = 87;  // empty key name, name the file cannot hold
inline constexpr Status moreData = 234;         // value larger than the caller's buffer
inline constexpr Status cantRead = 1012;        // hive file could not be read
inline constexpr Status cantWrite = 1013;       // hive file could not be written
inline constexpr Status keyDeleted = 1018;      // the handle's key was deleted meanwhile

}  // namespace tonvale::registry::status
