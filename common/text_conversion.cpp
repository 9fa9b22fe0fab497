/*
 * Parses user text into doubles, booleans and 16-bit integers, and formats booleans and integers
 * back. textToNumber is the base parser: textToBoolean falls back on it for anything but true or
 * false, and textToInteger16 rounds its result. Each failure becomes a RunTimeError with the
 * type-mismatch or overflow number and quotes the original text.
 */
#include "common/text_conversion.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "common/run_time_error.h"
#include "common/text_case.h"

namespace tonvale {
namespace {

// Only space and tab count as blanks, so "1\n" is a mismatch.
std::string_view trimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

[[noreturn]] void typeMismatch(std::string_view text) {
  throw RunTimeError(error_number::typeMismatch,
                     "Type mismatch: \"" + std::string(text) + "\" is not a valid value");
}

}  // namespace

double textToNumber(std::string_view text) {
  std::string_view number = trimBlanks(text);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  // from_chars also takes "inf" and "nan", which are no numbers to a user.
  const std::string_view digits = number.starts_with('-') ? number.substr(1) : number;
  // The first character must be a digit or a dot: "inf", "-nan" and "" fail, while ".5" and "-.5"
  // go on.
  if (digits.empty() ||
      !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
    typeMismatch(text);
  double value = 0;
  // The general format takes fixed and exponent forms alike: "1e3" gives 1000, "." alone fails.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::general);
  // For example "1e400", beyond what a double holds.
  if (error == std::errc::result_out_of_range)
    throw RunTimeError(error_number::overflow,
                       "Overflow: \"" + std::string(text) + "\" is too large");
  // Trailing text such as "12abc" stops the parse short of the end.
  if (error != std::errc() || end != number.data() + number.size()) typeMismatch(text);
  return value;
}

bool textToBoolean(std::string_view text) {
  const std::string_view word = trimBlanks(text);
  if (equalsIgnoringAsciiCase(word, "true")) return true;
  if (equalsIgnoringAsciiCase(word, "false")) return false;
  // textToNumber trims again itself; "yes" is a mismatch, "0" false, "2.5" true.
  return textToNumber(text) != 0.0;
}

std::int16_t textToInteger16(std::string_view text) {
  const double rounded =
      std::nearbyint(textToNumber(text));  // the default mode rounds half to even
  // Checked after rounding: 32767.4 gives 32767 and passes, 32767.5 rounds to even 32768 and
  // overflows, and -32768.5 rounds to -32768 and passes.
  if (!(rounded >= -32768.0 && rounded <= 32767.0))
    throw RunTimeError(error_number::overflow,
                       "Overflow: \"" + std::string(text) + "\" is outside -32768 to 32767");
  return static_cast<std::int16_t>(rounded);
}

std::string booleanToText(bool value) {
  return value ? "True" : "False";
}

std::string booleanToLowerText(bool value) {
  return value ? "true" : "false";
}

std::string integerToText(long long value) {
  return std::to_string(value);
}

std::string groupedNumberText(long long value) {
  const std::string digits = std::to_string(value);
  // Index 1 for a negative value, so the sign is copied ahead and never grouped.
  const std::size_t first = value < 0 ? 1 : 0;
  std::string text = digits.substr(0, first);
  for (std::size_t i = first; i < digits.size(); ++i) {
    // A comma goes before each digit with a multiple of three digits after it: "22050" gets one
    // before index 2, giving "22,050".
    if (i > first && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace tonvale
