#include "model/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace zce {
namespace {

enum class LeadRule { kNone, kGbk, kBig5, kShiftJis, kKorean };

struct CodePageState {
  std::string name = "CP1252";
  LeadRule rule = LeadRule::kNone;
};

CodePageState& State() {
  static CodePageState state;
  return state;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  out.erase(std::remove(out.begin(), out.end(), '-'), out.end());
  out.erase(std::remove(out.begin(), out.end(), '_'), out.end());
  return out;
}

LeadRule RuleFor(std::string_view name) {
  std::string n = Upper(name);
  if (n == "GBK" || n == "CP936" || n == "GB2312" || n == "GB18030" || n == "EUCCN") return LeadRule::kGbk;
  if (n == "BIG5" || n == "CP950" || n == "BIG5HKSCS") return LeadRule::kBig5;
  if (n == "SHIFTJIS" || n == "SJIS" || n == "CP932" || n == "MSKANJI") return LeadRule::kShiftJis;
  if (n == "CP949" || n == "UHC" || n == "EUCKR") return LeadRule::kKorean;
  return LeadRule::kNone;
}

}  // namespace

bool SetCodePage(std::string_view name) {
  const std::string wanted(name);
  iconv_t probe = iconv_open("UTF-8", wanted.c_str());
  if (probe == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(probe);
  CodePageState& state = State();
  state.name = std::string(name);
  state.rule = RuleFor(name);
  for (int b = 0; b < 256; ++b) {
    bool lead = false;
    switch (state.rule) {
      case LeadRule::kNone: break;
      case LeadRule::kGbk:
      case LeadRule::kBig5:
      case LeadRule::kKorean: lead = b >= 0x81 && b <= 0xFE; break;
      case LeadRule::kShiftJis: lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); break;
    }
    detail::lead_bytes[b] = lead;
  }
  detail::any_lead_bytes = state.rule != LeadRule::kNone;
  return true;
}

const std::string& CodePage() { return State().name; }

std::string DefaultCodePageForLocale(std::string_view locale) {
  std::string_view lang = locale.substr(0, locale.find_first_of(".@"));
  if (lang == "zh_CN" || lang == "zh_SG" || lang == "zh") return "GBK";
  if (lang == "zh_TW" || lang == "zh_HK" || lang == "zh_MO") return "BIG5";
  if (lang.substr(0, 2) == "ja") return "SHIFT_JIS";
  if (lang.substr(0, 2) == "ko") return "CP949";
  return "CP1252";
}

std::string DefaultCodePage() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return DefaultCodePageForLocale(value);
  }
  return "CP1252";
}

}  // namespace zce
