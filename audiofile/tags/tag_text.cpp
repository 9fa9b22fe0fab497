/*
 * Converts tag text between UTF-8, ISO 8859-1 and UTF-16. A private decoder turns UTF-8 into code
 * points and refuses malformed input, and a private encoder writes one code point back as UTF-8.
 * The public conversions are built on these two; where a result must always be produced, text that
 * is not valid UTF-8 is read as ISO 8859-1.
 */
#include "audiofile/tags/tag_text.h"

#include <cstdint>
#include <vector>

namespace tonvale::audio {
namespace {

// Decodes valid UTF-8 into code points; nothing when the text is not valid
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::vector<char32_t>> codePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t point = 0;
    char32_t smallest = 0;
    // The lead byte fixes the sequence length; a stray continuation byte (0x80–0xBF) or a byte of
    // 0xF8 or more falls to the last branch and fails.
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1F;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0F;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07;
      smallest = 0x10000;
    } else {
      return std::nullopt;
    }
    // A sequence cut off at the end of the text fails here, before any byte past the end is read.
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    // The smallest value per length rejects overlong forms: C0 80 decodes to 0, below 0x80, and
    // fails.
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return std::nullopt;
    points.push_back(point);
    i += length;
  }
  return points;
}

// Callers pass decoded points or combined surrogate pairs, all at most U+10FFFF, so four bytes
// always suffice.
void appendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  return codePoints(text).has_value();
}

std::string latin1ToUtf8(std::string_view text) {
  std::string utf8;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      // Each byte is the code point of the same value, so 0xE9 becomes C3 A9.
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string asUtf8(std::string_view text) {
  // ASCII and valid UTF-8 pass unchanged, so Latin-1 bytes that happen to form valid UTF-8 are
  // kept as UTF-8.
  return isValidUtf8(text) ? std::string(text) : latin1ToUtf8(text);
}

std::optional<std::string> utf8ToLatin1(std::string_view text) {
  const auto points = codePoints(text);
  if (!points) return std::nullopt;
  std::string latin1;
  for (const char32_t point : *points) {
    // One character above U+00FF fails the whole conversion.
    if (point > 0xFF) return std::nullopt;
    latin1 += static_cast<char>(static_cast<unsigned char>(point));
  }
  return latin1;
}

std::u16string utf8ToUtf16WithMark(std::string_view text) {
  std::u16string utf16(1, u'\uFEFF');
  // asUtf8 always yields valid UTF-8, so the empty fallback is not reached.
  for (const char32_t point : codePoints(asUtf8(text)).value_or(std::vector<char32_t>{})) {
    if (point < 0x10000) {
      utf16 += static_cast<char16_t>(point);
    } else {
      // U+1F600 gives rest 0xF600, so 0xD83D followed by 0xDE00.
      const char32_t rest = point - 0x10000;
      utf16 += static_cast<char16_t>(0xD800 + (rest >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + (rest & 0x3FF));
    }
  }
  return utf16;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string utf8;
  // Every unit yields at least one byte.
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Reverses the pair: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      appendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A lone surrogate uses up only its own unit.
      appendUtf8(utf8, 0xFFFD);
    } else {
      appendUtf8(utf8, unit);
    }
  }
  return utf8;
}

}  // namespace tonvale::audio
