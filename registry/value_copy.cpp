/*
 * Copies stored value bytes to a caller's buffer under the platform's size and terminator rules.
 */
#include "registry/value_copy.h"

#include <algorithm>

#include "registry/platform_status.h"
#include "registry/value_types.h"

namespace tonvale::registry {

bool isStringType(std::uint32_t type) {
  return type == typeString || type == valueType::expandString || type == valueType::multiString;
}

Status copyValueOut(std::uint32_t type, std::string_view bytes, char* data, std::uint32_t& size) {
  // Empty string data, or string data not ending in NUL, gains a terminator; other types never do.
  const bool addTerminator = isStringType(type) && (bytes.empty() || bytes.back() != '\0');
  const std::size_t needed = bytes.size() + (addTerminator ? 1 : 0);
  if (data != nullptr && needed <= size) {
    std::copy(bytes.begin(), bytes.end(), data);
    if (addTerminator) data[bytes.size()] = '\0';
  } else if (data != nullptr && addTerminator && bytes.size() == size) {
    std::copy(bytes.begin(), bytes.end(), data);
    return success;
  } else if (data != nullptr) {
    size = static_cast<std::uint32_t>(needed);
    return status::moreData;
  }
  // Reached after a full copy or with no buffer; size then reports the full size including any
  // added terminator.
  size = static_cast<std::uint32_t>(needed);
  return success;
}

}  // namespace tonvale::registry
