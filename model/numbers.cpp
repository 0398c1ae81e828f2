/*
 * Turns number tokens into values and judges whether they are well formed. IntegerRule and
 * DoubleRule are lenient: they take the leading part that parses and give 0 when there is none.
 * The IsDecimal checks want the whole token to be plain digits. ReadInteger joins the two,
 * returning a value even for a bad token and leaving word of the trouble in the shared record
 * notes.
 */
#include "model/numbers.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/display_text.h"
#include "model/record_notes.h"

namespace zce {

// Stops at the first character that is not a digit: " 12x" gives 12, "abc" gives 0.
int32_t IntegerRule(std::string_view token) {
  size_t i = 0;
  while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i]))) ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  int64_t value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    // The cap is one above INT32_MAX so that -2147483648 can still be reached; a positive value is
    // brought down after the sign is applied. Capping at each digit also keeps a long token from
    // overflowing the multiplication.
    if (value > 2147483648LL) value = 2147483648LL;  // saturate, as strtol does
  }
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  return static_cast<int32_t>(value);
}

namespace {
// strtod wants a terminated string; tokens are short views.
double ParseDouble(std::string_view token, size_t* consumed) {
  char small[64];
  std::string big;
  const char* p;
  // Up to 63 characters and the terminator fit on the stack. Longer tokens go to big, which has to
  // live until strtod is done with p.
  if (token.size() < sizeof small) {
    if (!token.empty()) std::memcpy(small, token.data(), token.size());  // an empty view may hold no pointer
    small[token.size()] = '\0';
    p = small;
  } else {
    big.assign(token);
    p = big.c_str();
  }
  char* end = nullptr;
  double value = std::strtod(p, &end);
  // When strtod finds no number, end equals p and consumed is 0.
  if (consumed) *consumed = static_cast<size_t>(end - p);
  return value;
}
}  // namespace

double DoubleRule(std::string_view token) { return ParseDouble(token, nullptr); }

// Sets value only when it returns true. "-12.75" gives mantissa 1275 and two fraction digits, so
// 1275 / 100 and then the sign; "5." and ".5" are refused.
bool ReadShortDecimalFloat(std::string_view token, double& value) {
  // Powers of ten up to 10^15 are exact doubles.
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = token.starts_with('-');
  size_t i = negative ? 1 : 0;
  uint64_t mantissa = 0;
  size_t digits = 0;
  size_t fraction = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i, ++digits) mantissa = mantissa * 10 + (token[i] - '0');
  if (digits == 0) return false;
  if (i < token.size()) {
    if (token[i] != '.') return false;
    for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i, ++fraction) {
      mantissa = mantissa * 10 + (token[i] - '0');
    }
    if (fraction == 0 || i != token.size()) return false;
  }
  // Fifteen digits stay below 2^53, so the mantissa is exact as a double. A much longer token may
  // have wrapped the mantissa by now, but it is refused here before the value is used.
  if (digits + fraction > 15) return false;
  // Both exact, so the one division rounds as reading the text would.
  value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
  if (negative) value = -value;
  return true;
}

bool IsNumber(std::string_view token) {
  if (token.empty()) return false;
  size_t consumed = 0;
  ParseDouble(token, &consumed);
  // Wider than the IsDecimal checks, since strtod knows exponents: "1e3" passes here but not in
  // IsDecimalFloat.
  return consumed == token.size();
}

namespace {
size_t DigitsFrom(std::string_view token, size_t i) {
  size_t start = i;
  while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
  return i - start;
}
}  // namespace

bool IsDecimalInteger(std::string_view token) {
  const size_t sign = token.starts_with('-') ? 1 : 0;
  const size_t digits = DigitsFrom(token, sign);
  return digits > 0 && sign + digits == token.size();
}

bool IsDecimalFloat(std::string_view token) {
  const size_t sign = token.starts_with('-') ? 1 : 0;
  const size_t digits = DigitsFrom(token, sign);
  if (digits == 0) return false;
  size_t at = sign + digits;
  if (at == token.size()) return true;
  if (token[at] != '.') return false;
  // For "12." the scan starts at the end of the token and finds no digits, so a point without a
  // fraction fails.
  const size_t fraction = DigitsFrom(token, at + 1);
  return fraction > 0 && at + 1 + fraction == token.size();
}

namespace {
void NoteDamaged(std::string_view token) {
  RecordNotes& notes = Notes();
  // The first damaged token is kept; later ones do not replace it.
  if (notes.damaged_number.empty()) notes.damaged_number = ShownToken(token);
}
}  // namespace

void CheckInteger(std::string_view token) {
  // An empty token is not noted as damage.
  if (!token.empty() && !IsDecimalInteger(token)) NoteDamaged(token);
}

void CheckFloat(std::string_view token) {
  if (!token.empty() && !IsDecimalFloat(token)) NoteDamaged(token);
}

namespace {
// Compares the magnitude of a sign-and-digits token with limit; tokens of
// other characters are not numbers whose range could be checked.
bool FitsMagnitude(std::string_view token, uint64_t positive_limit, uint64_t negative_limit) {
  bool negative = false;
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  if (token.empty()) return true;
  for (char c : token)
    if (c < '0' || c > '9') return true;
  while (token.size() > 1 && token[0] == '0') token.remove_prefix(1);
  // UINT64_MAX has 20 digits. Leading zeros are gone by now, so they do not count against the
  // length.
  if (token.size() > 20) return false;
  uint64_t value = 0;
  for (char c : token) {
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, because a wrapped value could come out small and pass the limit.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return value <= (negative ? negative_limit : positive_limit);
}
}  // namespace

// A 32-bit field also holds the unsigned values the compiler writes there
// (packed numbers up to 4294967295).
bool FitsInt32(std::string_view token) {
  // Nine characters make at most 999999999, which fits with either sign.
  if (token.size() <= 9) return true;
  return FitsMagnitude(token, UINT32_MAX, 2147483648ull);
}

bool FitsInt64Slow(std::string_view token) {
  // The negative side reaches one further, to -9223372036854775808.
  return FitsMagnitude(token, INT64_MAX, 9223372036854775808ull);
}

int32_t ReadInteger(std::string_view token) {
  // A '-' and at most nine digits, or the digits alone: a value that fits,
  // nothing to note.
  const bool negative = token.starts_with('-');
  const std::string_view digits = negative ? token.substr(1) : token;
  if (!digits.empty() && digits.size() <= 9) {
    int32_t value = 0;
    bool decimal = true;
    for (char c : digits) {
      // Characters below '0' wrap to a huge unsigned value, so the one comparison catches both
      // sides of the digit range.
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
      if (digit > 9) {
        decimal = false;
        break;
      }
      value = value * 10 + static_cast<int32_t>(digit);
    }
    if (decimal) return negative ? -value : value;
  }
  // Reached by empty, long or malformed tokens. "12x" is noted as damaged and still reads as 12;
  // an empty token gives 0 without a note.
  CheckInteger(token);
  // Unlike the damaged number, a later unfit one overwrites the earlier.
  if (!FitsInt32(token)) Notes().unfit_number.assign(token);
  return IntegerRule(token);
}

}  // namespace zce
