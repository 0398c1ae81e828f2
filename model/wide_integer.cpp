/*
 * Keeps a number as a sign and a separate magnitude, whose digits are stored least significant
 * first. Bitwise work and the comparison with a 64-bit value run on base 16 copies, where one
 * digit is four bits and digits at the same index line up. Digits above the count are expected to
 * be zero, so operands of different lengths can be combined without padding. Normalise restores
 * the count after digits change.
 */
#include "model/wide_integer.h"

#include <algorithm>

namespace zce {

// Leading zeros stay counted, as nothing is normalised here: "007" has three digits. An empty text
// or a lone "-" leaves a count of 0, which reads as zero.
WideInteger WideInteger::Parse(std::string_view text, int base) {
  WideInteger w;
  w.base_ = base;
  w.count_ = 0;
  if (!text.empty() && text[0] == '-') {
    w.sign_ = -1;
    text.remove_prefix(1);
  }
  // Beyond the digit store only the least significant digits are kept.
  if (text.size() > kMaxDigits) text = text.substr(text.size() - kMaxDigits);
  for (size_t i = 0; i < text.size(); ++i) {
    // Walks back from the last character so that index 0 holds the units: "1F" in base 16 is
    // stored as 15, 1.
    char c = text[text.size() - 1 - i];
    int digit;
    if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      digit = static_cast<signed char>(c) - '0';
    }
    w.digits_[i] = static_cast<uint8_t>(digit);
  }
  w.count_ = static_cast<int32_t>(text.size());
  return w;
}

WideInteger WideInteger::FromUnsigned64(uint64_t value) {
  WideInteger w;
  w.SetUnsigned64(value);
  return w;
}

WideInteger WideInteger::FromSigned64(int64_t value) {
  WideInteger w;
  w.SetSigned64(value);
  return w;
}

void WideInteger::SetUnsigned64(uint64_t value) {
  digits_.fill(0);
  sign_ = 1;
  base_ = 16;
  count_ = 0;
  // Runs at least once, so zero gets one digit and a count of 1. 0x1F gives 15, then 1.
  do {
    digits_[static_cast<size_t>(count_++)] = static_cast<uint8_t>(value & 0xF);
    value >>= 4;
  } while (value != 0);
}

void WideInteger::SetSigned64(int64_t value) {
  if (value >= 0) {
    SetUnsigned64(static_cast<uint64_t>(value));
    return;
  }
  // Negated as unsigned, because the smallest int64_t has no positive counterpart; it comes out as
  // 2^63.
  SetUnsigned64(0 - static_cast<uint64_t>(value));
  // Must follow SetUnsigned64, which resets the sign to 1.
  sign_ = -1;
  Normalise();
}

// Finds the top digit by scanning the whole store, not just the old count, so digits newly set
// above it are picked up; Not relies on this. A zero magnitude ends with a count of 0, and the
// sign is left as it is.
void WideInteger::Normalise() {
  int top = kMaxDigits - 1;
  while (top >= 0 && digits_[static_cast<size_t>(top)] == 0) --top;
  count_ = top + 1;
  if (base_ <= 1) return;
  for (int i = 0; i < count_; ++i) {
    int d = digits_[static_cast<size_t>(i)];
    if (d >= base_) {
      digits_[static_cast<size_t>(i)] = static_cast<uint8_t>(d % base_);
      if (i + 1 < kMaxDigits) {
        // Carries into the next digit: in base 10 the digits 15, 2 become 5, 3, which is still 35.
        // A carry out of the last place is dropped.
        digits_[static_cast<size_t>(i + 1)] = static_cast<uint8_t>(digits_[static_cast<size_t>(i + 1)] + d / base_);
        // A carry past the top lengthens the number, and the loop then visits the new digit too.
        if (i + 1 == count_ && digits_[static_cast<size_t>(i + 1)] != 0) ++count_;
      }
    }
  }
}

// On false, value holds only a partial result. The base must not be 0; ConvertBase returns before
// calling this for bases of 1 or less.
bool WideInteger::Fits64(uint64_t& value) const {
  const int n = std::clamp(count_, 0, kMaxDigits);
  const uint64_t base = static_cast<uint64_t>(base_);
  value = 0;
  for (int i = n - 1; i >= 0; --i) {
    // Digits are taken as they are stored, as long division takes them.
    const uint64_t digit = digits_[static_cast<size_t>(i)];
    // Tested before multiplying, since the product would wrap. In base 10, 1844674407370955161 may
    // still take a final 5, reaching 2^64 - 1, but not a 6.
    if (value > (UINT64_MAX - digit) / base) return false;
    value = value * base + digit;
  }
  return true;
}

// Changes the magnitude's base and keeps the sign. A request for the present base does nothing at
// all, so it does not strip leading zeros either.
void WideInteger::ConvertBase(int new_base) {
  if ((new_base != 10 && new_base != 16) || new_base == base_) return;
  if (base_ <= 1) return;
  // A value that fits 64 bits is converted in one: what long division gives.
  uint64_t value = 0;
  if (Fits64(value)) {
    digits_.fill(0);
    int produced = 0;
    for (; value != 0; value /= static_cast<uint64_t>(new_base)) {
      digits_[static_cast<size_t>(produced++)] = static_cast<uint8_t>(value % static_cast<uint64_t>(new_base));
    }
    base_ = new_base;
    count_ = produced;  // the top digit is not zero, and none is as large as the base
    return;
  }
  // Dividend in the old base, most significant first.
  std::array<int, kMaxDigits> dividend{};
  int n = std::clamp(count_, 0, kMaxDigits);
  for (int i = 0; i < n; ++i) dividend[static_cast<size_t>(i)] = digits_[static_cast<size_t>(n - 1 - i)];
  std::array<uint8_t, kMaxDigits> result{};
  int produced = 0;
  auto is_zero = [&] {
    for (int i = 0; i < n; ++i)
      if (dividend[static_cast<size_t>(i)] != 0) return false;
    return true;
  };
  // Each pass divides the whole dividend by the new base, and the remainder is the next digit,
  // lowest first. Taking 0x1F to base 10 this way, the first pass leaves 3 with remainder 1, the
  // second leaves 0 with remainder 3: 31. At 128 digits it stops, and higher ones are dropped.
  while (produced < kMaxDigits && !is_zero()) {
    int64_t remainder = 0;
    for (int i = 0; i < n; ++i) {
      int64_t current = remainder * base_ + dividend[static_cast<size_t>(i)];
      dividend[static_cast<size_t>(i)] = static_cast<int>(current / new_base);
      remainder = current % new_base;
    }
    result[static_cast<size_t>(produced++)] = static_cast<uint8_t>(remainder);
  }
  digits_ = result;
  base_ = new_base;
  Normalise();
}

namespace {
// Takes its argument by value, so the caller's operand keeps its base.
WideInteger InBase16(WideInteger w) {
  w.ConvertBase(16);
  return w;
}
}  // namespace

// The result keeps the sign of value. Going up to its count is enough, as digits above that are
// zero in the result anyway: 0x1F with mask 0x6 gives 6, 0, normalised to one digit.
WideInteger WideInteger::AndUnsigned64(const WideInteger& value, uint64_t mask) {
  WideInteger m = InBase16(FromUnsigned64(mask));
  WideInteger r = InBase16(value);
  for (int i = 0; i < r.count_ && i < kMaxDigits; ++i) r.digits_[static_cast<size_t>(i)] &= m.digits_[static_cast<size_t>(i)];
  r.Normalise();
  return r;
}

WideInteger WideInteger::AndSigned64(const WideInteger& value, int64_t mask) {
  // The mask takes part by its magnitude, its sign being held apart: -2 masks the same bits as 2.
  WideInteger m = InBase16(FromSigned64(mask));
  WideInteger r = InBase16(value);
  for (int i = 0; i < r.count_ && i < kMaxDigits; ++i) r.digits_[static_cast<size_t>(i)] &= m.digits_[static_cast<size_t>(i)];
  r.Normalise();
  return r;
}

// The sign of a is kept; that of b plays no part.
WideInteger WideInteger::AndWide(const WideInteger& a, const WideInteger& b) {
  WideInteger x = InBase16(a);
  WideInteger y = InBase16(b);
  int n = std::min(std::max(x.count_, y.count_), kMaxDigits);
  for (int i = 0; i < n; ++i) x.digits_[static_cast<size_t>(i)] &= y.digits_[static_cast<size_t>(i)];
  x.Normalise();
  return x;
}

WideInteger WideInteger::Not(const WideInteger& value) {
  WideInteger r = InBase16(value);
  int n = std::clamp(r.count_, 0, kMaxDigits);
  for (int i = 0; i < n; ++i) r.digits_[static_cast<size_t>(i)] = static_cast<uint8_t>(15 - r.digits_[static_cast<size_t>(i)]);
  // Zeros above the count turn into 15 as well, up to the digit below the last place. Not of 0x5
  // is thus a 10 under 126 digits of 15.
  for (int i = n; i < kMaxDigits - 1; ++i) r.digits_[static_cast<size_t>(i)] = 15;
  r.Normalise();
  return r;
}

bool WideInteger::IsZero() const {
  for (int i = 0; i < count_ && i < kMaxDigits; ++i)
    if (digits_[static_cast<size_t>(i)] != 0) return false;
  return true;
}

bool WideInteger::Equal(const WideInteger& a, const WideInteger& b) {
  WideInteger x = a;
  x.ConvertBase(b.base_);
  // Zeros match whatever their signs, so this comes before the sign test.
  if (x.IsZero() && b.IsZero()) return true;
  if (x.sign_ != b.sign_) return false;
  // Compares up to the longer count, so leading zeros make no difference: "007" equals "7".
  int n = std::min(std::max(x.count_, b.count_), kMaxDigits);
  for (int i = 0; i < n; ++i)
    if (x.digits_[static_cast<size_t>(i)] != b.digits_[static_cast<size_t>(i)]) return false;
  return true;
}

bool WideInteger::GreaterOrEqualUnsigned64(const WideInteger& a, uint64_t value) {
  if (a.sign_ < 0) return false;
  WideInteger x = InBase16(a);
  WideInteger y = FromUnsigned64(value);
  int n = std::min(std::max(x.count_, y.count_), kMaxDigits);
  // From the top down, the first differing digit decides; if none differs the values are equal.
  for (int i = n - 1; i >= 0; --i) {
    uint8_t dx = x.digits_[static_cast<size_t>(i)];
    uint8_t dy = y.digits_[static_cast<size_t>(i)];
    if (dx != dy) return dx > dy;
  }
  return true;
}

std::string WideInteger::ToText(int base) const {
  if (base != 10 && base != 16) return {};
  WideInteger x = *this;
  x.ConvertBase(base);
  // A count of 0 prints as "0" in either base, while a base 16 zero with one stored digit prints
  // as "0x0".
  if (x.count_ <= 0) return "0";
  std::string text;
  if (x.sign_ < 0) text += '-';
  if (base == 16) text += "0x";
  for (int i = std::min(x.count_, kMaxDigits) - 1; i >= 0; --i) {
    int d = x.digits_[static_cast<size_t>(i)];
    text += static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10));
  }
  return text;
}

uint64_t WideInteger::Low64() const {
  const WideInteger x = InBase16(*this);
  uint64_t value = 0;
  // Sixteen hex digits make 64 bits; higher ones are ignored.
  for (int i = std::min(x.count_, 16) - 1; i >= 0; --i) value = (value << 4) | x.digits_[static_cast<size_t>(i)];
  return value;
}

// Keeps the low 31 bits of the magnitude and puts the sign back, so the result fits int32_t either
// way: -0x80000005 gives -5.
int32_t WideInteger::ToInt31() const {
  WideInteger low = AndUnsigned64(*this, 0x7fffffffu);
  low.ConvertBase(10);
  int64_t value = 0;
  for (int i = std::min(low.count_, kMaxDigits) - 1; i >= 0; --i) value = value * 10 + low.digits_[static_cast<size_t>(i)];
  return static_cast<int32_t>(low.sign_ < 0 ? -value : value);
}

}  // namespace zce
