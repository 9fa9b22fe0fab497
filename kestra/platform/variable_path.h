#pragma once

#include <string>
#include <string_view>

namespace tonvale {

// The one name of a movie variable, the same for every player. Paths reach
// the player as the program wrote them, and a "_root" segment anywhere inside
// a path leads back to the root, so "_root._root.currFPV" and "_root.currFPV"
// are one variable; a path without the root in front is read from the root
// ("mainData.x" is "_root.mainData.x"). Players keep every variable under
// this resolved form.
[[nodiscard]] std::string resolveVariablePath(std::string_view path);

}  // namespace tonvale
