/*
 * Lowers ASCII capitals byte by byte and compares texts as equal when each pair of bytes lowers
 * alike.
 */
#include "common/text_case.h"

#include <algorithm>

namespace tonvale {
namespace {

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string asciiLowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), lowered);
  return lower;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // The size test comes first, so std::equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowered(x) == lowered(y);
         });
}

}  // namespace tonvale
