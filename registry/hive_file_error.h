#pragma once

#include <stdexcept>
#include <string>

#include "registry/registry_backend.h"

namespace tonvale::registry {

// The hive file could not be read or written; carries the status the backend
// returns for it.
class HiveFileError : public std::runtime_error {
 public:
  HiveFileError(Status status, const std::string& description)
      : std::runtime_error(description), status_(status) {}
  [[nodiscard]] Status status() const { return status_; }

 private:
  Status status_;
};

// Throws the HiveFileError for a failed system call: access denied for a
// permission or read-only file system, else the given status.
[[noreturn]] void throwFileError(int errorNumber, Status otherwise, const std::string& what);

}  // namespace tonvale::registry
