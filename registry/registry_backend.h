#pragma once

#include <cstdint>
#include <string>

namespace tonvale::registry {

// A key handle: one of the predefined roots below, or a handle that openKey or
// createKey returned.
using KeyHandle = std::uint64_t;

inline constexpr KeyHandle classesRoot = 0x80000000;
inline constexpr KeyHandle currentUser = 0x80000001;
inline constexpr KeyHandle localMachine = 0x80000002;
inline constexpr KeyHandle users = 0x80000003;
inline constexpr KeyHandle performanceData = 0x80000004;
inline constexpr KeyHandle currentConfig = 0x80000005;
inline constexpr KeyHandle dynData = 0x80000006;
inline constexpr KeyHandle noRoot = 0;

// 0 is success, anything else a failure code.
using Status = long;
inline constexpr Status success = 0;

// Access masks as the registry module passes them.
inline constexpr std::uint32_t keyRead = 0x20019;
inline constexpr std::uint32_t keyWrite = 0x20006;
inline constexpr std::uint32_t keyAllValueAccess = 0x3F;

inline constexpr std::uint32_t typeString = 1;  // REG_SZ

// The registry as the platform offers it: open, query, create, set, delete
// key, delete value, close. The hive file is the Linux implementation; on
// Windows the calls go to advapi32 (windows/windows_registry_backend.h).
class RegistryBackend {
 public:
  virtual ~RegistryBackend() = default;

  // Opens an existing key below `parent` (the parent itself for an empty
  // sub-key path). A missing key fails.
  virtual Status openKey(KeyHandle parent, const std::string& subKey, std::uint32_t access,
                         KeyHandle& key) = 0;

  // Copies the value's data into `data`. `size` holds the buffer's size on
  // entry and the number of bytes copied on return. Data larger than the
  // buffer fails. A string is returned with its NUL terminator when the
  // buffer has room for it.
  virtual Status queryValue(KeyHandle key, const std::string& valueName, std::uint32_t& type,
                            char* data, std::uint32_t& size) = 0;

  // Creates every missing key along the sub-key path, or opens the key.
  virtual Status createKey(KeyHandle parent, const std::string& subKey, KeyHandle& key) = 0;

  // Stores `size` bytes of `data` under the value name ("" is the default
  // value) of an open key.
  virtual Status setValue(KeyHandle key, const std::string& valueName, std::uint32_t type,
                          const char* data, std::uint32_t size) = 0;

  // Deletes the last key of the sub-key path, only when it has no sub-keys.
  virtual Status deleteKey(KeyHandle parent, const std::string& subKey) = 0;

  virtual Status deleteValue(KeyHandle key, const std::string& valueName) = 0;

  virtual Status closeKey(KeyHandle key) = 0;
};

}  // namespace tonvale::registry
