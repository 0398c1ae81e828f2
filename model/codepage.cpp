#include "model/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace zce {
namespace {

std::string Squeezed(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// A bare number is the Windows code page of that number, as on Windows:
// 936 is CP936.
std::string Spelled(std::string_view name) {
  const bool number = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
  return number ? "CP" + std::string(name) : std::string(name);
}

// How the converter reads a byte sequence on its own.
enum class Reading { kCharacter, kIncomplete, kInvalid };

class Decoder {
 public:
  explicit Decoder(const std::string& code_page) : cd_(iconv_open("UTF-32LE", ConverterName(code_page).c_str())) {}
  ~Decoder() {
    if (ok()) iconv_close(cd_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole of bytes as characters; decoded holds what came out.
  Reading Read(std::string_view bytes, std::u32string* decoded = nullptr) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    char32_t out[8];
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t out_left = sizeof out;
    errno = 0;
    const size_t result = iconv(cd_, &in, &in_left, &out_ptr, &out_left);
    const int error = errno;
    if (decoded) decoded->assign(out, (sizeof out - out_left) / sizeof(char32_t));
    if (result != static_cast<size_t>(-1) && in_left == 0) return Reading::kCharacter;
    return error == EINVAL ? Reading::kIncomplete : Reading::kInvalid;
  }

 private:
  iconv_t cd_;
};

// The length of a character that prefix starts, found by feeding it growing
// prefixes (up to 4 bytes); 0 when none completes. Of the bytes that leave a
// prefix incomplete, a spread of a few is followed: some (such as those that
// would make an overlong UTF-8 form) never complete.
uint8_t CompletedLength(Decoder& decoder, std::string& prefix) {
  std::vector<char> incomplete;
  for (int next = 0; next < 256; ++next) {
    prefix.push_back(static_cast<char>(next));
    Reading reading = decoder.Read(prefix);
    prefix.pop_back();
    if (reading == Reading::kCharacter) return static_cast<uint8_t>(prefix.size() + 1);
    if (reading == Reading::kIncomplete) incomplete.push_back(static_cast<char>(next));
  }
  if (prefix.size() + 1 >= 4 || incomplete.empty()) return 0;
  const size_t step = std::max<size_t>(1, incomplete.size() / 8);
  for (size_t i = incomplete.size(); i-- > 0;) {
    if ((incomplete.size() - 1 - i) % step != 0) continue;
    prefix.push_back(incomplete[i]);
    const uint8_t length = CompletedLength(decoder, prefix);
    prefix.pop_back();
    if (length) return length;
  }
  return 0;
}

// How long the character is that a byte starts: 1 when the byte is a
// character alone, or starts none at all.
uint8_t LengthOfCharacter(Decoder& decoder, unsigned char lead) {
  std::string prefix(1, static_cast<char>(lead));
  if (decoder.Read(prefix) != Reading::kIncomplete) return 1;
  const uint8_t length = CompletedLength(decoder, prefix);
  return length ? length : 1;
}

// Whether every byte below 0x80 is a character alone, and the character of
// the same number; 0x5C and 0x7E may be their national variants (yen, won,
// overline), as in Shift_JIS and Johab.
bool KeepsAscii(Decoder& decoder) {
  for (int byte = 0; byte < 0x80; ++byte) {
    std::u32string decoded;
    if (decoder.Read(std::string(1, static_cast<char>(byte)), &decoded) != Reading::kCharacter) return false;
    if (decoded.size() != 1) return false;
    if (byte != 0x5C && byte != 0x7E && decoded[0] != static_cast<char32_t>(byte)) return false;
  }
  return true;
}

}  // namespace

std::string ConverterName(const std::string& code_page) {
  const std::string squeezed = Squeezed(Spelled(code_page));
  if (squeezed == "SHIFTJIS" || squeezed == "SJIS" || squeezed == "MSKANJI") return "CP932";
  return Spelled(code_page);
}

std::string CodePageProblem(std::string_view name) {
  if (name.empty()) return "the code page name is empty";
  Decoder decoder{std::string(name)};
  if (!decoder.ok()) return "unknown code page " + std::string(name);
  if (!KeepsAscii(decoder)) {
    return "code page " + std::string(name) + " does not keep ASCII bytes as they are (UTF-16 and UTF-32 cannot be used)";
  }
  return {};
}

CodePage CodePage::Named(std::string_view name) {
  std::array<uint8_t, 256> lengths;
  lengths.fill(1);
  const std::string spelled = Spelled(name);
  std::bitset<256> undefined;
  std::shared_ptr<TrailBytes> trails;
  Decoder decoder{spelled};
  if (decoder.ok()) {
    for (int byte = 0x80; byte < 256; ++byte) {
      lengths[byte] = LengthOfCharacter(decoder, static_cast<unsigned char>(byte));
      if (lengths[byte] == 1) undefined[byte] = decoder.Read(std::string(1, static_cast<char>(byte))) != Reading::kCharacter;
      if (lengths[byte] != 2) continue;
      if (!trails) trails = std::make_shared<TrailBytes>();
      std::string pair{static_cast<char>(byte), '\0'};
      std::u32string decoded;
      for (int trail = 0; trail < 256; ++trail) {
        pair[1] = static_cast<char>(trail);
        (*trails)[byte][trail] = decoder.Read(pair, &decoded) == Reading::kCharacter && decoded.size() == 1;
      }
    }
  }
  return CodePage(spelled, lengths, undefined, std::move(trails));
}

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
