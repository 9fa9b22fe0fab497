#pragma once

#include <string>
#include <string_view>

namespace tonvale::desktop {

// The one name of a movie variable. Paths reach the player as the program
// wrote them, and a "_root" segment anywhere inside a path leads back to the
// root, so "_root._root.currFPV" and "_root.currFPV" are one variable; the
// store keeps every variable under this resolved form.
[[nodiscard]] std::string resolveVariablePath(std::string_view path);

}  // namespace tonvale::desktop
