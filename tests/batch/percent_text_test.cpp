/*
 * Checks percentText, which turns a percentage into the shortest text that keeps fifteen
 * significant digits, and checks that its decimal separator follows the LC_NUMERIC locale when a
 * locale with a decimal comma is installed.
 */
#include "kestra/conversion/percent_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tonvale {
namespace {

TEST(PercentText, ShortestTextWithFifteenSignificantDigits) {
  const std::pair<double, std::string> cases[] = {
      {100.0 / 3 / 2, "16.6666666666667"}, {50, "50"},      {62.5, "62.5"}, {0, "0"}, {100, "100"},
      {200.0 / 3, "66.6666666666667"},     {12.25, "12.25"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(percentText(value), text) << value;
}

TEST(PercentText, UsesTheLocalesDecimalSeparator) {
  // This is copied into a string because the pointer setlocale returns may be overwritten by the
  // next call; it is put back at the end.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(percentText(62.5), "62,5");
  EXPECT_EQ(percentText(50), "50");
  std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
}  // namespace tonvale
