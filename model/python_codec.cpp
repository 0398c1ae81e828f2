#include "model/python_codec.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "model/codepage.h"
#include "model/text_out.h"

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

void SourceEscaper::Feed(std::string_view piece, bool last, std::string& out) {
  std::string joined;
  if (!carry_.empty()) {
    joined = std::move(carry_);
    joined.append(piece);
    carry_.clear();
    piece = joined;
  }
  // A character of up to four bytes may go on in the next piece.
  const size_t end = last || piece.size() < 4 ? (last ? piece.size() : 0) : piece.size() - 3;
  size_t i = 0;
  for (; i < end; ++i) {
    const char c = piece[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
      if (c == '\n') ++line_;
      switch (state_) {
        case State::kCode:
          if (c == '#') state_ = State::kComment;
          if (c == '"' || c == '\'') {
            state_ = State::kString;
            quote_ = c;
          }
          break;
        case State::kString:
          if (c == '\\') state_ = State::kEscape;
          if (c == quote_ || c == '\n') state_ = State::kCode;
          break;
        case State::kEscape:
          state_ = State::kString;
          break;
        case State::kComment:
          if (c == '\n') state_ = State::kCode;
          break;
      }
      continue;
    }
    if (code_page_.Decodes(piece, i)) {
      const size_t length = code_page_.CharLength(piece, i);
      out.append(piece, i, length);
      i += length - 1;
      if (state_ == State::kEscape) state_ = State::kString;
      continue;
    }
    // One byte at a time: what follows a lead byte that has no character is
    // read on its own, as the writers wrote it.
    if (state_ == State::kCode) {
      if (bad_line_ == 0) {
        bad_line_ = line_;
        bad_byte_ = static_cast<unsigned char>(c);
      }
      out += c;
      continue;
    }
    // After a backslash the byte stood for itself: the backslash is kept too.
    if (state_ == State::kEscape) {
      out += '\\';
      state_ = State::kString;
    }
    AppendByteEscape(out, static_cast<unsigned char>(c));
  }
  carry_.assign(piece.substr(i));
}

// PrependCodingLine checks non_ascii() first, so there an empty result means no codec was found.
std::string CodingLine(const SourceBytesScan& scan, std::string_view code_page) {
  if (!scan.non_ascii()) return {};
  const std::string codec = scan.valid_utf8() ? std::string("utf-8") : PythonCodecName(code_page);
  if (codec.empty()) return {};
  return "# -*- coding: " + codec + " -*-\r\n";
}

}  // namespace zce
