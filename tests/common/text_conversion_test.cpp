#include "common/text_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/run_time_error.h"

namespace tonvale {
namespace {

int errorNumberOf(auto&& call) {
  try {
    call();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

struct IntegerCase {
  std::string text;
  std::optional<int> value;  // empty: fails
  int errorNumber = 0;
};

TEST(TextToInteger16, ConvertsRoundsHalfToEvenAndRefusesTheRest) {
  const IntegerCase cases[] = {
      {"0", 0},           {"100", 100},         {"-3", -3},
      {"12.5", 12},       {"13.5", 14},         {"2.5", 2},
      {"-2.5", -2},       {"12.6", 13},         {" 7 ", 7},
      {"+8", 8},          {"32767", 32767},     {"-32768", -32768},
      {"32767.4", 32767}, {"-32768.5", -32768}, {"1e2", 100},
      {".5", 0},          {"32768", {}, 6},     {"32767.5", {}, 6},
      {"-32769", {}, 6},  {"1e400", {}, 6},     {"", {}, 13},
      {"abc", {}, 13},    {"12abc", {}, 13},    {"inf", {}, 13},
      {"nan", {}, 13},    {"-", {}, 13},        {"1,5", {}, 13},
      {"True", {}, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.value) {
      EXPECT_EQ(textToInteger16(c.text), *c.value);
    } else {
      EXPECT_EQ(errorNumberOf([&] { (void)textToInteger16(c.text); }), c.errorNumber);
    }
  }
}

TEST(TextToBoolean, AcceptsWordsInAnyCaseAndNumbers) {
  const std::pair<std::string, bool> accepted[] = {
      {"true", true}, {"TRUE", true}, {"False", false}, {"fAlSe", false}, {"1", true},
      {"0", false},   {"-1", true},   {"0.0", false},   {"2.5", true},
  };
  for (const auto& [text, value] : accepted) {
    SCOPED_TRACE(text);
    EXPECT_EQ(textToBoolean(text), value);
  }
  for (const std::string text : {"", "yes", "truth", "on"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(errorNumberOf([&] { (void)textToBoolean(text); }), 13);
  }
}

TEST(TextForms, BooleansAndIntegers) {
  EXPECT_EQ(booleanToText(true), "True");
  EXPECT_EQ(booleanToText(false), "False");
  EXPECT_EQ(booleanToLowerText(true), "true");
  EXPECT_EQ(booleanToLowerText(false), "false");
  EXPECT_EQ(integerToText(-3), "-3");
  EXPECT_EQ(integerToText(0), "0");
  EXPECT_EQ(integerToText(32767), "32767");
}

TEST(TextForms, NumbersInASentenceAreGroupedByThousands) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0"},          {320, "320"},        {8000, "8,000"},        {22050, "22,050"},
      {-1234, "-1,234"}, {100000, "100,000"}, {1234567, "1,234,567"}, {-999, "-999"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(groupedNumberText(value), text) << value;
}

}  // namespace
}  // namespace tonvale
