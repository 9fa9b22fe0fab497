/*
 * Turns a failed system call's errno into a HiveFileError whose message ends with the system's
 * text for that errno.
 */
#include "registry/hive_file_error.h"

#include <cerrno>
#include <system_error>

#include "registry/platform_status.h"

namespace tonvale::registry {

void throwFileError(int errorNumber, Status otherwise, const std::string& what) {
  const bool denied = errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
  throw HiveFileError(denied ? status::accessDenied : otherwise,
                      what + ": " + std::generic_category().message(errorNumber));
}

}  // namespace tonvale::registry
