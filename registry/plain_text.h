#pragma once

#include <string_view>

namespace tonvale::registry {

// Whether a text can stand in the hive file between quotes as it is: valid
// UTF-8 without control characters (no line breaks, tabs or NUL). Anything
// else is stored in the hex form.
[[nodiscard]] bool isPlainText(std::string_view text);

}  // namespace tonvale::registry
