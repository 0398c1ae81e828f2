// The code page through the Windows API: names Windows has, lead bytes from
// IsDBCSLeadByteEx, the system's ANSI code page by default.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "model/codepage.h"

namespace zce {
namespace {

std::string& Name() {
  static std::string name = "CP1252";
  return name;
}

unsigned Number(std::string_view digits) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

// The Windows code page a name stands for; 0 when none.
unsigned CodePageNumber(std::string_view name) {
  std::string n;
  for (char c : name) {
    if (c != '-' && c != '_') n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  struct Alias {
    const char* name;
    unsigned page;
  };
  static constexpr Alias kAliases[] = {{"GBK", 936},      {"GB2312", 936}, {"BIG5", 950},    {"SHIFTJIS", 932},
                                       {"SJIS", 932},     {"MSKANJI", 932}, {"UHC", 949},    {"UTF8", 65001}};
  for (const Alias& alias : kAliases) {
    if (n == alias.name) return alias.page;
  }
  for (std::string_view prefix : {"WINDOWS", "CP", ""}) {
    if (std::string_view(n).substr(0, prefix.size()) == prefix && n.size() > prefix.size()) {
      return Number(std::string_view(n).substr(prefix.size()));
    }
  }
  return 0;
}

}  // namespace

bool SetCodePage(std::string_view name) {
  const unsigned page = CodePageNumber(name);
  if (page == 0 || !IsValidCodePage(page)) return false;
  // A bare number is kept as CPnnnn, the name the rest of the program knows.
  Name() = Number(name) == page ? "CP" + std::to_string(page) : std::string(name);
  detail::any_lead_bytes = false;
  for (int b = 0; b < 256; ++b) {
    detail::lead_bytes[b] = IsDBCSLeadByteEx(page, static_cast<BYTE>(b)) != 0;
    detail::any_lead_bytes = detail::any_lead_bytes || detail::lead_bytes[b];
  }
  return true;
}

const std::string& CodePage() { return Name(); }

std::string DefaultCodePage() { return "CP" + std::to_string(GetACP()); }

}  // namespace zce
