// The module code page: which bytes start a multi-byte character, and how
// long that character is, as the system's converter (iconv) reads it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zce {

// One code page's rule: which bytes start a multi-byte character, and how
// long that character is, as the system's converter reads it. A value: made
// once from a name, then only read.
class CodePage {
 public:
  // Which characters of two bytes a page has: one set of trail bytes per lead byte.
  using TrailBytes = std::array<std::bitset<256>, 256>;

  // CP1252: every byte a character of its own; 0x81, 0x8D, 0x8F, 0x90 and
  // 0x9D stand for none.
  CodePage() {
    char_length_.fill(1);
    for (unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) undefined_.set(byte);
  }
  // Accepts an iconv name (GBK, CP936, MS936, BIG5, SHIFT_JIS, EUC-JP, CP949,
  // CP1252, ...; on Windows the names Windows has). A name the converter does
  // not know leaves every byte a character of its own.
  static CodePage Named(std::string_view name);

  const std::string& name() const { return name_; }
  bool IsLeadByte(unsigned char byte) const { return char_length_[byte] > 1; }
  // False for single-byte code pages, where every byte is a character.
  bool HasDoubleByteChars() const { return any_lead_bytes_; }
  // Length of the character starting at text[i]: the lead byte's length when
  // that many bytes follow, else 1.
  size_t CharLength(std::string_view text, size_t i) const {
    const size_t length = char_length_[static_cast<unsigned char>(text[i])];
    return (length > 1 && i + length <= text.size()) ? length : 1;
  }
  // Whether the CharLength bytes at text[i] are a character of the page:
  // not for a byte the page leaves undefined, a lead byte without its trail
  // byte, or a pair the page has no character for. Characters of three or
  // four bytes are taken as they come.
  bool Decodes(std::string_view text, size_t i) const {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return true;
    const size_t length = CharLength(text, i);
    if (length == 1) return !undefined_[lead] && !IsLeadByte(lead);
    if (length == 2 && trails_) return (*trails_)[lead][static_cast<unsigned char>(text[i + 1])];
    return true;
  }

 private:
  CodePage(std::string name, const std::array<uint8_t, 256>& char_length, const std::bitset<256>& undefined = {},
           std::shared_ptr<const TrailBytes> trails = nullptr)
      : name_(std::move(name)), char_length_(char_length), undefined_(undefined), trails_(std::move(trails)) {
    for (uint8_t length : char_length_) any_lead_bytes_ = any_lead_bytes_ || length > 1;
  }

  std::string name_ = "CP1252";
  std::array<uint8_t, 256> char_length_;  // 0 or 1: a character alone; 2 to 4: a lead byte
  bool any_lead_bytes_ = false;
  std::bitset<256> undefined_;  // single bytes that are no character
  std::shared_ptr<const TrailBytes> trails_;  // null: every pair is a character
};

// Why name cannot be the module code page, in one line: empty, unknown to
// the converter, or one in which ASCII bytes do not stand for themselves
// (UTF-16, UTF-32); empty when it can.
std::string CodePageProblem(std::string_view name);

// The converter name used for a code page: Shift_JIS goes through the
// Windows table (CP932), which keeps 0x5C and 0x7E as backslash and tilde.
std::string ConverterName(const std::string& code_page);

// The ANSI code page Windows would pick for a locale name such as "zh_CN.UTF-8".
std::string DefaultCodePageForLocale(std::string_view locale);
// From LC_ALL, LC_CTYPE or LANG.
std::string DefaultCodePage();

#ifdef _WIN32
// The Windows code page a name stands for (GBK, CP936, 936, ...); 0 when none.
unsigned CodePageNumber(std::string_view name);
#endif

}  // namespace zce
