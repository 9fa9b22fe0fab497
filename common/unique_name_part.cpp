/*
 * Checks a candidate's unique part: exactly count ASCII letters or digits in any locale; an empty
 * text matches only a count of zero.
 */
#include <algorithm>

#include "common/abandoned_temporaries.h"

namespace tonvale {

bool isUniqueNamePart(std::string_view text, std::size_t count) {
  const auto isLetterOrDigit = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  return text.size() == count && std::all_of(text.begin(), text.end(), isLetterOrDigit);
}

}  // namespace tonvale
