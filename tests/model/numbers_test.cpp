#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "model/numbers.h"
#include "model/record_notes.h"
#include "model/token_cursor.h"

namespace zce {
namespace {

using namespace std::literals;

TEST(ParseInt64, Cases) {
  struct Case {
    const char* token;
    int64_t expected;
  } cases[] = {
      {"-5", -5},
      {"12a", 169},
      {"9223372036854775808", 0},
      {"9999999999999999999", 776627963145224191LL},
      {"18446744073709551615", 1844674407370955161LL},
      {"12345678901234567890", 1234567890123456789LL},
      {"1224979098644774912", 1224979098644774912LL},
      {"-1", -1},
      {"-", 0},
      {"", 0},
      {"72057594037927937", 72057594037927937LL},
      // Leading zeros spell nothing; every number that fits reads as itself.
      {"00000000000000000000005", 5},
      {"-0000000000000000000000012", -12},
      {"0", 0},
      {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775807", -9223372036854775807LL},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt64(c.token), c.expected) << c.token;
}

TEST(NumberFits, FieldRanges) {
  const std::tuple<const char*, bool, bool> cases[] = {
      // token, fits 32 bits (signed or unsigned), fits 64 bits (signed)
      {"2147483647", true, true},
      {"4294967295", true, true},
      {"4294967296", false, true},
      {"-2147483648", true, true},
      {"-2147483649", false, true},
      {"9223372036854775807", false, true},
      {"9223372036854775808", false, false},
      {"-9223372036854775808", false, true},
      {"99999999999999999999", false, false},
      {"000000000000000000000000000001", true, true},
      {"12a45678901234567890123", true, true},  // not a number: nothing to check
  };
  for (const auto& [token, fits32, fits64] : cases) {
    EXPECT_EQ(FitsInt32(token), fits32) << token;
    EXPECT_EQ(FitsInt64(token), fits64) << token;
  }
}

TEST(IntegerRule, Cases) {
  struct Case {
    const char* token;
    int32_t expected;
  } cases[] = {{"  42x", 42}, {"-7", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"\r\n12", 12}, {"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(IntegerRule(c.token), c.expected) << c.token;
}

// What a number field may hold: an optional '-' and decimal digits; a float
// field one '.' with digits more.
TEST(NumberFields, DecimalOnly) {
  struct Case {
    std::string_view token;
    bool integer;
    bool floating;
  } cases[] = {
      {"0", true, true},           {"-17", true, true},        {"0005", true, true},
      {"2.000000", false, true},   {"-0.5", false, true},      {"", false, false},
      {"-", false, false},         {"+5", false, false},       {"1e3", false, false},
      {"1.", false, false},        {".5", false, false},       {"1.2.3", false, false},
      {"0x1F", false, false},      {"1118481O", false, false}, {"12l", false, false},
      {"--1", false, false},       {"inf", false, false},      {"1\0"sv, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDecimalInteger(c.token), c.integer) << c.token;
    EXPECT_EQ(IsDecimalFloat(c.token), c.floating) << c.token;
  }
}

// Short float fields are read without strtod: every value must come out
// bit for bit as strtod reads it, and only decimal float fields of at most
// 15 digits may take that way.
TEST(NumberFields, ShortFloatsReadAsStrtod) {
  const std::pair<std::string_view, bool> tokens[] = {
      {"0", true}, {"-0.000000", true}, {"2.000000", true}, {"0.1", true}, {"-0.3", true},
      {"123456789012345", true}, {"12345678.9012345", true}, {"1234567890123456", false},
      {"0.000000000000001", false}, {"1.", false}, {".5", false}, {"1e5", false}, {"-", false},
      {"", false}, {"+1.5", false}, {"1.5x", false}, {"1.2.3", false},
  };
  for (const auto& [token, short_float] : tokens) {
    double value = 7.0;
    EXPECT_EQ(ReadShortDecimalFloat(token, value), short_float) << token;
    if (short_float) {
      EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(DoubleRule(token))) << token;
    }
  }
  std::mt19937_64 random(29);
  for (int i = 0; i < 20000; ++i) {
    const int fraction = static_cast<int>(random() % 16);
    const int digits = 1 + static_cast<int>(random() % static_cast<uint64_t>(15 - std::min(fraction, 14)));
    std::string token = random() % 2 ? "-" : "";
    for (int d = 0; d < digits + fraction; ++d) {
      if (d == digits) token += '.';
      token += static_cast<char>('0' + random() % 10);
    }
    double value = 0.0;
    ASSERT_EQ(ReadShortDecimalFloat(token, value), digits + fraction <= 15) << token;
    if (digits + fraction <= 15) {
      ASSERT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(DoubleRule(token))) << token;
    }
  }
}

// Short decimal tokens and numbers that fit are read without the checks;
// every token must read and be noted as the checked reading does.
TEST(NumberFields, ReadAndNotedAsChecked) {
  struct Case {
    std::string_view token;
    int64_t value32;  // ReadInteger
    int64_t value64;  // NextInt64
    bool damaged;
    bool unfit32;
    bool unfit64;
  } cases[] = {
      {"7", 7, 7, false, false, false},
      {"-7", -7, -7, false, false, false},
      {"999999999", 999999999, 999999999, false, false, false},
      {"-999999999", -999999999, -999999999, false, false, false},
      {"0000000005", 5, 5, false, false, false},
      {"-2147483648", INT32_MIN, -2147483648LL, false, false, false},
      {"2147483648", INT32_MAX, 2147483648LL, false, false, false},
      {"4294967296", INT32_MAX, 4294967296LL, false, true, false},
      {"8999999999999999999", INT32_MAX, 8999999999999999999LL, false, true, false},
      {"9223372036854775808", INT32_MAX, 0, false, true, true},
      {"-", 0, 0, true, false, false},
      {"12a", 12, 169, true, false, false},
      {"1-", 1, 7, true, false, false},
  };
  for (const Case& c : cases) {
    Notes() = RecordNotes{};
    EXPECT_EQ(ReadInteger(c.token), c.value32) << c.token;
    EXPECT_EQ(!Notes().damaged_number.empty(), c.damaged) << c.token;
    EXPECT_EQ(!Notes().unfit_number.empty(), c.unfit32) << c.token;
    Notes() = RecordNotes{};
    TokenCursor cursor = TokenCursor::Borrow(c.token);
    EXPECT_EQ(cursor.NextInt64(), c.value64) << c.token;
    EXPECT_EQ(!Notes().damaged_number.empty(), c.damaged) << c.token;
    EXPECT_EQ(!Notes().unfit_number.empty(), c.unfit64) << c.token;
  }
  Notes() = RecordNotes{};
}

// A block's numbers are read by the cursor as it finds their ends: each
// token must read as ReadDecimalInt64 reads it, and leave the cursor where
// Next would.
TEST(NumberFields, CursorReadsDecimalsAsTokens) {
  const std::string_view tokens[] = {
      "0", "-0", "-", "5-", "12a", "1\t2", "007",
      "999999999999999999",    // 18 digits
      "8999999999999999999",   // 19 digits below 9 * 10^18
      "9000000000000000000",   // 19 digits from 9 on
      "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
      "00000000000000000000001", "123456789012345678901",
  };
  std::string text = "  ";
  for (std::string_view token : tokens) {
    text += token;
    text += "   ";
  }
  TokenCursor cursor = TokenCursor::Borrow(text);
  for (std::string_view token : tokens) {
    SCOPED_TRACE(std::string(token));
    int64_t expected = 0;
    const DecimalRead expected_read = ReadDecimalInt64(token, expected);
    ASSERT_TRUE(cursor.HasToken());
    EXPECT_EQ(cursor.Current(), token);
    int64_t value = 0;
    const DecimalRead read = cursor.NextDecimal(value);
    EXPECT_EQ(read, expected_read);
    if (read == DecimalRead::kOk) {
      EXPECT_EQ(value, expected);
    }
  }
  EXPECT_TRUE(cursor.AtEnd());
  // Other readings go on from where a number was read.
  TokenCursor mixed = TokenCursor::Borrow("12 ab 7 x");
  int64_t value = 0;
  EXPECT_EQ(mixed.NextDecimal(value), DecimalRead::kOk);
  EXPECT_EQ(mixed.RestText(), "ab 7 x");
  EXPECT_EQ(mixed.Next(), "ab");
  EXPECT_EQ(mixed.NextDecimal(value), DecimalRead::kOk);
  EXPECT_EQ(value, 7);
  const TokenCursor copy = mixed;
  EXPECT_EQ(copy.Current(), "x");
  EXPECT_EQ(mixed.Next(), "x");
  EXPECT_FALSE(mixed.HasToken());
  // A cursor's own short copy moves with it.
  TokenCursor first = TokenCursor::Open("3 4");
  TokenCursor moved = std::move(first);
  EXPECT_EQ(moved.Next(), "3");
  const TokenCursor copied = moved;
  moved = TokenCursor::Open("9");
  EXPECT_EQ(copied.Current(), "4");
  EXPECT_EQ(moved.Next(), "9");
}

}  // namespace
}  // namespace zce
