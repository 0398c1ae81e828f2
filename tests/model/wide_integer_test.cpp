/*
 * Checks an integer kept as a sign and a row of digits in some base, lowest digit first, which can
 * hold values far beyond 64 bits. Values come in through Parse or from 64-bit integers, are
 * converted between bases 10 and 16, and are then compared, masked or printed. Several cases pin
 * down how digits are stored, since leading zeros and an empty row of digits show in the printed
 * text though the value is the same.
 */
#include "model/wide_integer.h"

#include <gtest/gtest.h>

namespace zce {
namespace {

// The value is 2^64 - 1, so base 16 needs exactly 16 digits of 15. Printing in base 10 afterwards
// shows that the conversion lost nothing.
TEST(WideInteger, MaxUnsigned64InBothBases) {
  WideInteger w = WideInteger::Parse("18446744073709551615", 10);
  w.ConvertBase(16);
  ASSERT_EQ(w.digit_count(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(w.digit(i), 15);
  EXPECT_EQ(w.ToText(16), "0xFFFFFFFFFFFFFFFF");
  EXPECT_EQ(w.ToText(10), "18446744073709551615");
}

TEST(WideInteger, ZeroFormsAreEqualAndPrint) {
  WideInteger flags = WideInteger::Parse("4096", 10);
  // 4096 has no bit in common with 0xFF, so the mask leaves no digits at all. Such a zero equals
  // one made from an integer but prints differently in base 16: "0" without the "0x". Code that
  // compares printed text has to allow for both.
  WideInteger masked = WideInteger::AndUnsigned64(flags, 0xFF);
  EXPECT_EQ(masked.digit_count(), 0);
  EXPECT_TRUE(WideInteger::Equal(masked, WideInteger::FromSigned64(0)));
  EXPECT_TRUE(WideInteger::Equal(masked, WideInteger::FromUnsigned64(0)));
  WideInteger fresh = WideInteger::FromUnsigned64(0);
  EXPECT_EQ(fresh.ToText(10), "0");
  EXPECT_EQ(fresh.ToText(16), "0x0");
  EXPECT_EQ(masked.ToText(10), "0");
  EXPECT_EQ(masked.ToText(16), "0");
  // A base other than 10 and 16 gives an empty text.
  EXPECT_EQ(fresh.ToText(8), "");
}

// Values that fit 64 bits convert in one step, wider ones digit by digit:
// both sides of the line, and digits no base has, convert alike.
TEST(WideInteger, ConvertsAcrossSixtyFourBits) {
  struct Case {
    const char* text;
    int base;
    const char* converted;
  } cases[] = {
      {"0", 10, "0"},
      {"000", 16, "0"},
      {"-255", 10, "-0xFF"},
      {"18446744073709551615", 10, "0xFFFFFFFFFFFFFFFF"},
      {"18446744073709551616", 10, "0x10000000000000000"},
      {"FFFFFFFFFFFFFFFF", 16, "18446744073709551615"},
      {"10000000000000000", 16, "18446744073709551616"},
      {"1x", 10, "0x52"},  // 'x' stands for 72
      {"340282366920938463463374607431768211455", 10, "0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
  };
  for (const Case& c : cases) {
    const WideInteger w = WideInteger::Parse(c.text, c.base);
    // Each value is printed in the base it was not parsed in, which forces a conversion. "1x" is
    // 1*10 + 72 = 82, or 0x52.
    EXPECT_EQ(w.ToText(c.base == 10 ? 16 : 10), c.converted) << c.text;
  }
}

// The bound itself counts as reached, and the sign is respected: -4294967296 has the same digits
// as 2^32 but is below it.
TEST(WideInteger, GreaterOrEqualTwoToThe32) {
  const uint64_t two32 = 1ull << 32;
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {{"4096", false}, {"4294967295", false}, {"4294967296", true}, {"4294967297", true},
               {"340282366920938463463374607431768211455", true}, {"-4294967296", false}};
  for (const Case& c : cases)
    EXPECT_EQ(WideInteger::GreaterOrEqualUnsigned64(WideInteger::Parse(c.text, 10), two32), c.expected) << c.text;
}

// Negative numbers keep their magnitude and a separate sign, so -16 prints as "-0x10" and not in
// two's complement.
TEST(WideInteger, NegativeAndNot) {
  WideInteger n = WideInteger::FromSigned64(-16);
  EXPECT_EQ(n.sign(), -1);
  EXPECT_EQ(n.ToText(16), "-0x10");
  EXPECT_EQ(n.ToText(10), "-16");

  WideInteger three = WideInteger::Parse("ABC", 16);
  // Not inverts digits 0 to 126, not just the three that were parsed: C (12) becomes 3, A (10)
  // becomes 5, and the zeros above become 15. Digit 127 stays 0.
  WideInteger inverted = WideInteger::Not(three);
  EXPECT_EQ(inverted.digit(0), 15 - 12);
  EXPECT_EQ(inverted.digit(2), 15 - 10);
  for (int i = 3; i <= 126; ++i) EXPECT_EQ(inverted.digit(i), 15) << i;
  EXPECT_EQ(inverted.digit(127), 0);
  EXPECT_EQ(inverted.digit_count(), 127);
}

TEST(WideInteger, FlagTestsAndHexFaceCodes) {
  // Bits beyond 64 survive a decimal round trip through base 16.
  WideInteger big = WideInteger::Parse("36893488147419103232", 10);  // 2^65
  EXPECT_EQ(big.ToText(16), "0x20000000000000000");
  // The only set bit is bit 65, which a 64-bit mask cannot reach.
  EXPECT_FALSE(big.HasAnyBits(~0ull));
  WideInteger flags = WideInteger::Parse("1073745920", 10);  // 2^30 + 4096
  EXPECT_TRUE(flags.HasAnyBits(4096));
  EXPECT_TRUE(flags.HasAnyBits(1u << 30));
  EXPECT_FALSE(flags.HasAnyBits(8192));
  WideInteger face = WideInteger::Parse("0000000fc0001001", 16);
  EXPECT_EQ(face.ToText(16), "0x0000000FC0001001");  // a raw parse keeps its digits
  face.Normalise();
  EXPECT_EQ(face.ToText(16), "0xFC0001001");
  // Keeps the low 31 bits of the magnitude and puts the sign back: 2147483649 is 2^31 + 1, which
  // leaves 1, or -1 for the negative.
  EXPECT_EQ(WideInteger::Parse("-2147483649", 10).ToInt31(), -1);
  EXPECT_EQ(WideInteger::Parse("2147483649", 10).ToInt31(), 1);
}

// Digits the shorter operand lacks count as zero, so FF00FF and 0F0F share only the lowest F.
// Equal compares values across bases, and signs as well.
TEST(WideInteger, AndWideUsesLongerOperand) {
  WideInteger a = WideInteger::Parse("FF00FF", 16);
  WideInteger b = WideInteger::Parse("0F0F", 16);
  EXPECT_EQ(WideInteger::AndWide(a, b).ToText(16), "0xF");
  EXPECT_TRUE(WideInteger::Equal(WideInteger::Parse("255", 10), WideInteger::Parse("FF", 16)));
  EXPECT_FALSE(WideInteger::Equal(WideInteger::Parse("-255", 10), WideInteger::Parse("FF", 16)));
}

// At most 128 digits are held, so 200 nines come back as 128 without any error.
TEST(WideInteger, OverlongTextKeepsLowDigits) {
  std::string text(200, '9');
  WideInteger w = WideInteger::Parse(text, 10);
  EXPECT_EQ(w.digit_count(), 128);
  EXPECT_EQ(w.ToText(10), std::string(128, '9'));
}

// Low64 answers every flag test the wide masks answer, for any mask.
TEST(WideInteger, Low64AgreesWithWideMasks) {
  const char* texts[] = {"0", "255", "-255", "18446744073709551615", "18446744073709551616",
                         "340282366920938463463374607431768211457", "-9223372036854775808", "1x2"};
  const uint64_t masks[] = {0, 1, 0xFF, 0x8000000000000000ull, 0xFFFFFFFFFFFFFF00ull, ~0ull};
  for (const char* text : texts) {
    WideInteger w = WideInteger::Parse(text, 10);
    w.ConvertBase(16);
    for (uint64_t mask : masks) {
      const bool covers = WideInteger::Equal(WideInteger::AndUnsigned64(w, mask), WideInteger::FromUnsigned64(mask));
      const bool any = !WideInteger::AndUnsigned64(w, mask).IsZero();
      // Masking keeps the sign, so -255 masked with 0xFF is -255 and does not equal 255; hence the
      // test for a positive sign. A mask of 0 is covered by any value, negative ones too.
      EXPECT_EQ(covers, mask == 0 || (w.sign() > 0 && (w.Low64() & mask) == mask)) << text << " " << mask;
      // The sign plays no part here: Low64 gives the low bits of the magnitude, so -255 has bits
      // in common with 0xFF, while 2^64 has none with any mask.
      EXPECT_EQ(any, (w.Low64() & mask) != 0) << text << " " << mask;
    }
  }
}

}  // namespace
}  // namespace zce
