// The coding declaration of a generated Python source: which codec, if any,
// makes its bytes mean what they meant in the module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zce {

class CodePage;

// Python's name for a code page: the name itself when Python knows it, else
// its equivalent (WINDOWS-936 -> cp936, WINDOWS-31J -> cp932); empty when
// Python has no codec for it.
std::string PythonCodecName(std::string_view code_page);

// Watches the bytes of a file as they are written, across any split.
class SourceBytesScan {
 public:
  void Feed(std::string_view bytes);
  bool non_ascii() const { return non_ascii_; }
  // Every non-ASCII sequence so far is valid UTF-8 and none is cut off.
  bool valid_utf8() const { return valid_utf8_ && pending_ == 0; }

 private:
  bool non_ascii_ = false;
  bool valid_utf8_ = true;
  int pending_ = 0;  // continuation bytes still due
  unsigned char low_ = 0x80, high_ = 0xBF;  // range of the next one
};

// Rewrites a Python source declared in a code page so that Python can decode
// it: a byte that is no character of the page is written \xNN inside string
// literals (the byte itself to Python 2) and in comments; elsewhere no escape
// could keep its meaning, and it is left and counted. Fed in pieces of any
// split.
class SourceEscaper {
 public:
  explicit SourceEscaper(const CodePage& code_page) : code_page_(code_page) {}
  // Appends the rewritten bytes of piece to out; the last piece has last set.
  void Feed(std::string_view piece, bool last, std::string& out);
  // The first byte left as it was, and its line (from 1); line 0 when none.
  int64_t bad_line() const { return bad_line_; }
  unsigned char bad_byte() const { return bad_byte_; }

 private:
  enum class State { kCode, kString, kEscape, kComment };
  const CodePage& code_page_;
  State state_ = State::kCode;
  char quote_ = '"';
  std::string carry_;  // the start of a character cut off by the piece's end
  int64_t line_ = 1;
  int64_t bad_line_ = 0;
  unsigned char bad_byte_ = 0;
};

// "# -*- coding: NAME -*-\r\n" for a file with these bytes, written in the
// code page: empty for plain ASCII; utf-8 when the non-ASCII bytes are valid
// UTF-8, else the code page's Python name (empty when it has none).
std::string CodingLine(const SourceBytesScan& scan, std::string_view code_page);

}  // namespace zce
