/*
 * Decides which coding line a generated Python source needs. The writer passes its output through
 * SourceBytesScan::Feed piece by piece, and CodingLine then reads the result: no line for pure
 * ASCII, utf-8 for valid UTF-8, otherwise the code page's Python name. All bytes must be fed
 * before CodingLine is asked.
 */
#include "model/python_codec.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace zce {

namespace {

// Compared exactly, so an entry matches only when spelled the way Normalized writes it.
constexpr std::string_view kPythonCodecs[] = {
#define PYTHON_CODEC(name) name,
#include "model/tables/python_codecs.def"
#undef PYTHON_CODEC
};
static_assert(std::size(kPythonCodecs) == 122);

// Python's lookup form: lower case, each run of other characters one "_".
std::string Normalized(std::string_view name) {
  std::string out;
  bool gap = false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '.') {
      // Written only before a following character, so leading and trailing runs vanish: "-Windows
      // 1252-" gives "windows_1252".
      if (gap && !out.empty()) out += '_';
      gap = false;
      out += static_cast<char>(std::tolower(u));
    } else {
      gap = true;
    }
  }
  return out;
}

bool PythonKnows(std::string_view normalized) {
  return std::find(std::begin(kPythonCodecs), std::end(kPythonCodecs), normalized) != std::end(kPythonCodecs);
}

}  // namespace

std::string PythonCodecName(std::string_view code_page) {
  const std::string normalized = Normalized(code_page);
  if (normalized.empty()) return {};
  if (PythonKnows(normalized)) return std::string(code_page);
  // Must precede the prefix rule, which would look up "cp31j".
  if (normalized == "windows_31j") return "cp932";
  if (normalized.starts_with("windows_")) {
    std::string cp = "cp" + normalized.substr(8);
    if (PythonKnows(cp)) return cp;
  }
  return {};
}

// pending_, low_ and high_ outlive the call, since a character may be split between two pieces.
void SourceBytesScan::Feed(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Plain ASCII eight bytes at a time.
    if (pending_ == 0) {
      while (i + 8 <= bytes.size()) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        // The mask tests the top bit of all eight bytes.
        if (word & 0x8080808080808080ull) break;
        i += 8;
      }
      if (i == bytes.size()) break;
    }
    const unsigned char u = static_cast<unsigned char>(bytes[i]);
    if (u < 0x80) {
      if (pending_ != 0) valid_utf8_ = false;
      pending_ = 0;
      continue;
    }
    non_ascii_ = true;
    if (pending_ != 0) {
      if (u < low_ || u > high_) {
        valid_utf8_ = false;
        pending_ = 0;
        continue;
      }
      --pending_;
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    // A lead byte: how many continuation bytes follow, and the range of the
    // first one (no overlong forms, no surrogates, nothing beyond U+10FFFF).
    low_ = 0x80;
    high_ = 0xBF;
    if (u >= 0xC2 && u <= 0xDF) {
      pending_ = 1;
    } else if (u >= 0xE0 && u <= 0xEF) {
      pending_ = 2;
      // Rejects E0 80 80, an overlong form.
      if (u == 0xE0) low_ = 0xA0;
      if (u == 0xED) high_ = 0x9F;
    } else if (u >= 0xF0 && u <= 0xF4) {
      pending_ = 3;
      if (u == 0xF0) low_ = 0x90;
      if (u == 0xF4) high_ = 0x8F;
    } else {
      valid_utf8_ = false;
    }
  }
}

// PrependCodingLine checks non_ascii() first, so there an empty result means no codec was found.
std::string CodingLine(const SourceBytesScan& scan, std::string_view code_page) {
  if (!scan.non_ascii()) return {};
  const std::string codec = scan.valid_utf8() ? std::string("utf-8") : PythonCodecName(code_page);
  if (codec.empty()) return {};
  return "# -*- coding: " + codec + " -*-\r\n";
}

}  // namespace zce
