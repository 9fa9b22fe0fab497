/*
 * Accepts text only if it is well-formed UTF-8 with no byte below 0x20 and no 0x7F; isPlainText
 * walks it one sequence at a time and utf8SequenceLength checks each lead byte and its
 * continuation bytes.
 */
#include "registry/plain_text.h"

#include <cstddef>

namespace tonvale::registry {
namespace {

// Length of the UTF-8 sequence at text[i], or 0 when it is not valid UTF-8
// (stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  // low and high bound the second byte only: E0 needs A0–BF (no overlong forms), ED 80–9F (no
  // surrogates), F0 90–BF, F4 80–8F (nothing above U+10FFFF).
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and this is checked before any byte past
  // the end is read.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

bool isPlainText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Only lead bytes reach this test; continuation bytes are 0x80 or above and never match. Empty
    // text counts as plain.
    if (c < 0x20 || c == 0x7F) return false;
    const std::size_t length = utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace tonvale::registry
