#include "kestra/conversion/percent_text.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>

namespace tonvale {

std::int16_t wholePercent(double fraction) {
  // The default rounding mode rounds halves to even.
  const double percent = std::nearbyint(fraction * 100.0);
  return static_cast<std::int16_t>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

std::string percentText(double percent) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), percent,
                                    std::chars_format::general, 15);
  std::string text(buffer.data(), result.ptr);
  // to_chars always writes "."; the host sets the process locale from the
  // user's, and the movie shows the number as the user writes numbers.
  const char* const separator = std::localeconv()->decimal_point;
  if (separator != nullptr && separator[0] != '\0' && separator[0] != '.') {
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
  }
  return text;
}

}  // namespace tonvale
