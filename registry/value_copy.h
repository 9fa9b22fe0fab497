#pragma once

#include <cstdint>
#include <string_view>

#include "registry/registry_backend.h"

namespace tonvale::registry {

// REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ: the types whose data is text.
[[nodiscard]] bool isStringType(std::uint32_t type);

// Hands a value's stored bytes to a caller's buffer the way the platform's
// query does, whichever backend holds the value: a string gains its
// terminator when the buffer has room for it; one that fills the buffer
// exactly comes without; anything larger does not fit and only reports its
// size (more data). With no buffer, only the size is reported.
[[nodiscard]] Status copyValueOut(std::uint32_t type, std::string_view bytes, char* data,
                                  std::uint32_t& size);

}  // namespace tonvale::registry
