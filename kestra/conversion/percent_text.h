#pragma once

#include <string>

namespace tonvale {

// A percentage as the movie shows it: the shortest decimal text with at most
// 15 significant digits and no trailing zeros (16.6666666666667, 50, 62.5),
// with the decimal separator of the user's locale.
[[nodiscard]] std::string percentText(double percent);

}  // namespace tonvale
