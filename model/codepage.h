// The module code page: which bytes start a multi-byte character, and how
// long that character is, as the system's converter (iconv) reads it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zce {

// Accepts an iconv name (GBK, CP936, MS936, BIG5, SHIFT_JIS, EUC-JP, CP949,
// CP1252, ...). A name the converter does not know leaves every byte a
// character of its own.
void SetCodePage(std::string_view name);
const std::string& CodePage();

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

// Filled by SetCodePage with the code page (see codepage.cpp for why it is
// process-wide); read-only while conversions run.
namespace detail {
inline uint8_t char_length[256] = {};  // 0 or 1: a character alone; 2 to 4: a lead byte
inline bool any_lead_bytes = false;
}  // namespace detail

inline bool IsLeadByte(unsigned char byte) { return detail::char_length[byte] > 1; }
// False for single-byte code pages, where every byte is a character.
inline bool HasDoubleByteChars() { return detail::any_lead_bytes; }

// Length of the character starting at text[i]: the lead byte's length when
// that many bytes follow, else 1.
inline size_t CharLength(std::string_view text, size_t i) {
  const size_t length = detail::char_length[static_cast<unsigned char>(text[i])];
  return (length > 1 && i + length <= text.size()) ? length : 1;
}

}  // namespace zce
