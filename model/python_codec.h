// The coding declaration of a generated Python source: which codec, if any,
// makes its bytes mean what they meant in the module.
#pragma once

#include <string>
#include <string_view>

namespace zce {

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

// "# -*- coding: NAME -*-\r\n" for a file with these bytes, written in the
// code page: empty for plain ASCII; utf-8 when the non-ASCII bytes are valid
// UTF-8, else the code page's Python name (empty when it has none).
std::string CodingLine(const SourceBytesScan& scan, std::string_view code_page);

}  // namespace zce
