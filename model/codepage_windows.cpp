// The code page through the Windows API: names Windows has, lead bytes from
// IsDBCSLeadByteEx (MultiByteToWideChar for pages of longer characters), the
// system's ANSI code page by default.
#include <windows.h>

#include <array>
#include <cctype>
#include <charconv>

#include "model/codepage.h"

namespace zce {
namespace {

unsigned Number(std::string_view digits) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

}  // namespace

unsigned CodePageNumber(std::string_view name) {
  std::string n;
  for (char c : name) {
    if (c != '-' && c != '_') n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  struct Alias {
    const char* name;
    unsigned page;
  };
  static constexpr Alias kAliases[] = {{"GBK", 936},  {"GB2312", 936},  {"MS936", 936},   {"BIG5", 950},
                                       {"SHIFTJIS", 932}, {"SJIS", 932}, {"MSKANJI", 932}, {"WINDOWS31J", 932},
                                       {"UHC", 949},  {"JOHAB", 1361},  {"GB18030", 54936}, {"UTF8", 65001}};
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

namespace {

// The UTF-16 units bytes decode to; -1 when they are not whole characters.
int Decoded(unsigned page, std::string_view bytes, wchar_t (&out)[8]) {
  const int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), out, 8);
  return n > 0 ? n : -1;
}

// How long the character is that lead starts: the shortest run of up to four
// bytes, from a spread of following bytes, that decodes to one character.
uint8_t LengthOfCharacter(unsigned page, unsigned char lead) {
  wchar_t out[8];
  std::string bytes(1, static_cast<char>(lead));
  if (Decoded(page, bytes, out) > 0) return 1;
  static constexpr unsigned char kFollowing[] = {0x30, 0x39, 0x40, 0x80, 0x81, 0x90, 0xA0, 0xA1, 0xBF, 0xFE};
  auto one_character = [&](const std::string& run) {
    const int n = Decoded(page, run, out);
    return n == 1 || (n == 2 && IS_HIGH_SURROGATE(out[0]));
  };
  for (int second = 0; second < 256; ++second) {
    if (one_character(bytes + static_cast<char>(second))) return 2;
  }
  for (unsigned char second : kFollowing) {
    for (unsigned char third : kFollowing) {
      std::string run = bytes + static_cast<char>(second) + static_cast<char>(third);
      if (one_character(run)) return 3;
      for (unsigned char fourth : kFollowing) {
        if (one_character(run + static_cast<char>(fourth))) return 4;
      }
    }
  }
  return 1;
}

}  // namespace

std::string CodePageProblem(std::string_view name) {
  if (name.empty()) return "the code page name is empty";
  const unsigned page = CodePageNumber(name);
  if (page == 0 || !IsValidCodePage(page)) return "unknown code page " + std::string(name);
  // Every byte below 0x80 must be the character of that number (0x5C and 0x7E
  // may be yen, won or overline).
  for (int byte = 0; byte < 0x80; ++byte) {
    const char c = static_cast<char>(byte);
    wchar_t out[8];
    const int n = MultiByteToWideChar(page, 0, &c, 1, out, 8);
    if (n != 1 || (byte != 0x5C && byte != 0x7E && out[0] != static_cast<wchar_t>(byte))) {
      return "code page " + std::string(name) + " does not keep ASCII bytes as they are (UTF-16 and UTF-32 cannot be used)";
    }
  }
  return {};
}

CodePage CodePage::Named(std::string_view name) {
  const unsigned page = CodePageNumber(name);
  // A bare number is kept as CPnnnn, the name the rest of the program knows.
  std::string kept = page != 0 && Number(name) == page ? "CP" + std::to_string(page) : std::string(name);
  std::array<uint8_t, 256> lengths;
  lengths.fill(1);
  std::bitset<256> undefined;
  std::shared_ptr<TrailBytes> trails;
  CPINFO info{};
  if (page != 0 && IsValidCodePage(page) && GetCPInfo(page, &info)) {
    // Windows gives the bytes its ANSI pages leave undefined as C1 controls;
    // Python's codecs for those pages refuse them.
    const bool ansi_page = page == 874 || (page >= 1250 && page <= 1258);
    wchar_t out[8];
    for (int byte = 0x80; byte < 256; ++byte) {
      if (info.MaxCharSize == 2) {
        lengths[byte] = IsDBCSLeadByteEx(page, static_cast<BYTE>(byte)) ? 2 : 1;
      } else if (info.MaxCharSize > 2) {
        lengths[byte] = LengthOfCharacter(page, static_cast<unsigned char>(byte));
      }
      if (lengths[byte] == 1) {
        const int n = Decoded(page, std::string(1, static_cast<char>(byte)), out);
        undefined[byte] = n != 1 || (ansi_page && out[0] >= 0x80 && out[0] <= 0x9F);
      }
      if (lengths[byte] != 2) continue;
      if (!trails) trails = std::make_shared<TrailBytes>();
      std::string pair{static_cast<char>(byte), '\0'};
      for (int trail = 0; trail < 256; ++trail) {
        pair[1] = static_cast<char>(trail);
        (*trails)[byte][trail] = Decoded(page, pair, out) == 1;
      }
    }
  }
  return CodePage(std::move(kept), lengths, undefined, std::move(trails));
}

std::string DefaultCodePage() { return "CP" + std::to_string(GetACP()); }

}  // namespace zce
