/*
 * Makes line ends alike and blanks out characters. The "\r\n" conversion goes byte by byte and can
 * lengthen the text, while BlankOut and LoneCrToLf overwrite single bytes, so offsets into the
 * text stay valid.
 */
#include "model/line_ends.h"

namespace zce {

void NormalizeLineEnds(std::string& text) {
  // Two quick scans find whether anything needs to change.
  size_t lone = 0;
  for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
    if (i == 0 || text[i - 1] != '\r') ++lone;
  }
  for (size_t i = text.find('\r'); i != std::string::npos; i = text.find('\r', i + 1)) {
    if (i + 1 >= text.size() || text[i + 1] != '\n') ++lone;
  }
  if (lone == 0) return;
  std::string out;
  // Each lone break grows by one byte, so this is the exact final size: "a\rb\n" has 4 bytes and 2
  // lone breaks and becomes 6.
  out.reserve(text.size() + lone);
  AppendWithLineEnds(out, text);
  text.swap(out);
}

void AppendWithLineEnds(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      // The pair is one break; without this skip its "\n" would add a second.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
}

size_t BlankOut(std::string& text, char c, const CodePage& code_page) {
  if (c == ' ') return 0;
  size_t count = 0;
  if (!code_page.HasDoubleByteChars()) {
    for (size_t i = text.find(c); i != std::string::npos; i = text.find(c, i + 1)) {
      text[i] = ' ';
      ++count;
    }
    return count;
  }
  // The second byte of a double-byte character may equal c, so only characters of length 1 are
  // replaced.
  for (size_t i = 0; i < text.size();) {
    size_t len = code_page.CharLength(text, i);
    if (len == 1 && text[i] == c) {
      text[i] = ' ';
      ++count;
    }
    i += len;
  }
  return count;
}

void LoneCrToLf(std::string& text, const CodePage& code_page) {
  for (size_t i = 0; i < text.size();) {
    size_t len = code_page.CharLength(text, i);
    if (len == 1 && text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) text[i] = '\n';
    i += len;
  }
}

}  // namespace zce
