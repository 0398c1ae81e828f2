// Sign and up to 128 digits in base 10 or 16: long flag words and face codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zce {

class WideInteger {
 public:
  static constexpr int kMaxDigits = 128;

  WideInteger() = default;  // zero, base 10, one digit

  // Reads text from its last character to its first; a leading '-' makes it
  // negative. Text longer than 128 digits keeps the 128 least significant.
  static WideInteger Parse(std::string_view text, int base);
  static WideInteger FromUnsigned64(uint64_t value);  // SetUnsigned64
  static WideInteger FromSigned64(int64_t value);     // SetSigned64

  void SetUnsigned64(uint64_t value);
  void SetSigned64(int64_t value);
  void ConvertBase(int new_base);
  void Normalise();

  static WideInteger AndUnsigned64(const WideInteger& value, uint64_t mask);
  static WideInteger AndSigned64(const WideInteger& value, int64_t mask);
  static WideInteger AndWide(const WideInteger& a, const WideInteger& b);
  static WideInteger Not(const WideInteger& value);
  static bool Equal(const WideInteger& a, const WideInteger& b);
  static bool GreaterOrEqualUnsigned64(const WideInteger& a, uint64_t value);

  // The low 64 bits of the magnitude (the sign is left out).
  uint64_t Low64() const;

  std::string ToText(int base) const;  // "-", "0x" for base 16, upper-case digits
  int32_t ToInt31() const;

  bool IsZero() const;
  // Convenience for flag tests: (value & mask) != 0.
  bool HasAnyBits(uint64_t mask) const { return !AndUnsigned64(*this, mask).IsZero(); }

  int8_t sign() const { return sign_; }
  int base() const { return base_; }
  int digit_count() const { return count_; }
  uint8_t digit(int i) const { return digits_[static_cast<size_t>(i)]; }

 private:
  // The magnitude its digits spell, when it fits 64 bits.
  bool Fits64(uint64_t& value) const;

  int8_t sign_ = 1;
  std::array<uint8_t, kMaxDigits> digits_{};
  int32_t base_ = 10;
  int32_t count_ = 1;
};

}  // namespace zce
