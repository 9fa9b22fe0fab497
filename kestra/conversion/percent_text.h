#pragma once

#include <cstdint>
#include <string>

namespace tonvale {

// A share from 0 to 1 in whole percent, halves rounded to even (0.125 is 12,
// 0.375 is 38), kept within 0 to 100.
[[nodiscard]] std::int16_t wholePercent(double fraction);

// A percentage as the movie shows it: the shortest decimal text with at most
// 15 significant digits and no trailing zeros (16.6666666666667, 50, 62.5),
// with the decimal separator of the user's locale.
[[nodiscard]] std::string percentText(double percent);

}  // namespace tonvale
