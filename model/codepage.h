// The module code page: which bytes start a double-byte character.
#pragma once

#include <string>
#include <string_view>

namespace zce {

// Accepts an iconv name (GBK, CP936, BIG5, SHIFT_JIS, CP949, CP1252, ...); on
// Windows the names of the code pages Windows has, or a number (936). False,
// with the setting unchanged, for a name the system does not know.
bool SetCodePage(std::string_view name);
const std::string& CodePage();

// The ANSI code page Windows would pick for a locale name such as "zh_CN.UTF-8".
std::string DefaultCodePageForLocale(std::string_view locale);
// From LC_ALL, LC_CTYPE or LANG; on Windows the system's ANSI code page.
std::string DefaultCodePage();

namespace detail {
inline bool lead_bytes[256] = {};
inline bool any_lead_bytes = false;
}  // namespace detail

inline bool IsLeadByte(unsigned char byte) { return detail::lead_bytes[byte]; }
// False for single-byte code pages, where every byte is a character.
inline bool HasDoubleByteChars() { return detail::any_lead_bytes; }

// Length of the character starting at text[i]: 2 for a lead byte with a
// following byte, else 1.
inline size_t CharLength(std::string_view text, size_t i) {
  return (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

}  // namespace zce
