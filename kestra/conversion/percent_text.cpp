#include "kestra/conversion/percent_text.h"

#include <array>
#include <charconv>
#include <clocale>

namespace tonvale {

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
