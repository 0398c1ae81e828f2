// Number fields: how a token reads as a number, and whether it is one.
#pragma once

#include <cstdint>
#include <string_view>

namespace zce {

// Standard text-to-integer: leading white space, sign, digits; 0 without digits.
int32_t IntegerRule(std::string_view token);
double DoubleRule(std::string_view token);
// A decimal float field (IsDecimalFloat) of at most 15 digits, read as
// DoubleRule reads it without its call; false for any other token.
bool ReadShortDecimalFloat(std::string_view token, double& value);
// Digits read as they come (other characters too, each as its code less
// '0'), the 19 leading ones only, sign bit cleared; "-" negates.
// Inline: it runs once per number of every block.
inline int64_t ParseInt64(std::string_view token) {
  bool negative = token.starts_with('-');
  if (negative) token.remove_prefix(1);
  // Leading zeros spell nothing: 0005 is 5, however many there are.
  while (token.size() > 1 && token[0] == '0') token.remove_prefix(1);
  if (token.size() == 19 && negative && token == "9223372036854775808") return INT64_MIN;
  const size_t considered = 19;
  if (token.size() > considered) token = token.substr(0, considered);
  uint64_t sum = 0;
  for (char ch : token) sum = sum * 10 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(ch) - '0'));
  sum &= ~(1ull << 63);
  if (negative) sum = ~sum + 1;
  return static_cast<int64_t>(sum);
}
bool IsNumber(std::string_view token);
// A number field as a compiler writes it: an optional '-' and decimal
// digits; a float field may go on with one '.' and digits. Anything else
// in a number field damages its record.
bool IsDecimalInteger(std::string_view token);
bool IsDecimalFloat(std::string_view token);
// Notes a number field that is not such a number for the record being read
// (an empty token is a missing field, not a damaged one).
void CheckInteger(std::string_view token);
void CheckFloat(std::string_view token);
// A 32-bit field's token, checked and noted as NextInteger does.
int32_t ReadInteger(std::string_view token);
// False for a decimal token (sign and digits only, leading zeros ignored)
// whose value lies outside the field's range; true for anything else.
bool FitsInt32(std::string_view token);
bool FitsInt64Slow(std::string_view token);
// Local-variable operands have 19 digits: below 9 * 10^18 they always fit.
inline bool FitsInt64(std::string_view token) {
  return token.size() <= 18 || (token.size() == 19 && token[0] >= '0' && token[0] < '9') || FitsInt64Slow(token);
}
// A decimal token's value in one pass, as ParseInt64 gives it, or why there
// is none: blocks hold millions of numbers.
enum class DecimalRead { kOk, kNotDecimal, kOutOfRange };
inline DecimalRead ReadDecimalInt64(std::string_view token, int64_t& value) {
  const bool negative = token.starts_with('-');
  const std::string_view digits = negative ? token.substr(1) : token;
  if (digits.empty()) return DecimalRead::kNotDecimal;
  // 19 digits below 9 * 10^18 fit too (local-variable operands have 19).
  if (digits.size() <= 18 || (digits.size() == 19 && digits[0] < '9')) {
    uint64_t sum = 0;
    for (char c : digits) {
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
      if (digit > 9) return DecimalRead::kNotDecimal;
      sum = sum * 10 + digit;
    }
    value = negative ? -static_cast<int64_t>(sum) : static_cast<int64_t>(sum);
    return DecimalRead::kOk;
  }
  if (!IsDecimalInteger(token)) return DecimalRead::kNotDecimal;
  if (!FitsInt64(token)) return DecimalRead::kOutOfRange;
  value = ParseInt64(token);
  return DecimalRead::kOk;
}
// What a 32-bit field holds: signed values and the unsigned ones compilers
// write there.
inline bool InInt32Field(int64_t value) { return value >= INT32_MIN && value <= int64_t{UINT32_MAX}; }

}  // namespace zce
