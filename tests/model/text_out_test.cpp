#include "model/text_out.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace zce {
namespace {

std::string Printf(const char* format, double value) {
  // The longest text is that of -DBL_MAX: a sign, 309 digits, the point and 6 decimals, 317
  // characters in all.
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The writers print floats and integers without printf; the text must not
// change by a byte.
// A replacement no longer than what it replaces is made in place: every
// occurrence, left to right and not overlapping, as when the text is built anew.
TEST(TextOut, ReplaceAllInPlaceAndAnew) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"(\"str_a\", \"(\"str_b\")", "(\"str_", "(\"", "(\"a\", \"(\"b\")"},
      {"aaaa", "aa", "a", "aa"},
      {"aaa", "aa", "", "a"},
      {"xabcabcx", "abc", "", "xx"},
      {"abc", "abc", "xyz", "xyz"},
      {"no match", "zz", "z", "no match"},
      {"a_b_c", "_", "__", "a__b__c"},
      {"", "a", "", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ReplaceAll(text, c.from, c.to);
    EXPECT_EQ(text, c.expected) << c.text << " / " << c.from;
  }
}

// The writers print floats and integers without printf; the text must not
// change by a byte.
TEST(TextOut, FixedAndIntMatchPrintf) {
  // Values such as 0.0000015 lie next to half of the sixth decimal, where the stored binary value
  // decides the rounding. Negative zero must keep its sign.
  const double values[] = {0.0, -0.0, 1.0, -1.5, 0.5, 2.5, 0.0000005, 0.0000015, 0.0000025, -0.0000005,
                           1e-7, 123456.789012345, 0.1, 0.7, 1.0 / 3, 4503599627370497.0, 1e22, 1e300,
                           -DBL_MAX, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::nan("")};
  for (double value : values) {
    std::string fixed;
    AppendFixed(fixed, value);
    EXPECT_EQ(fixed, Printf("%f", value)) << value;
  }
  for (int64_t value : {int64_t{0}, int64_t{-1}, int64_t{42}, INT64_MIN, INT64_MAX}) {
    std::string text;
    AppendInt(text, value);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(value));
    EXPECT_EQ(text, expected);
  }
}

}  // namespace
}  // namespace zce
