/*
 * Converts module bytes to UTF-16 and back one character at a time, testing each non-ASCII
 * character by encoding it again. What fails the test travels as a private-use code point carrying
 * the byte, and the way back turns that into the byte without asking the code page. The page-text
 * pair wraps these two and changes only the line ends.
 */
#include "win32/text_codec.h"

#include <windows.h>

namespace zce::win32 {
namespace {

bool IsRawByte(wchar_t unit) { return unit >= kRawByteBase && unit <= kRawByteBase + 0xFF; }

// The code page's Windows number; the ANSI code page when it has none.
unsigned PageNumber(const CodePage& code_page) {
  const unsigned number = CodePageNumber(code_page.name());
  return number != 0 && IsValidCodePage(number) ? number : CP_ACP;
}

std::string Encode(unsigned page, const wchar_t* units, int count) {
  // The API treats a zero length as an error, and adjoining raw bytes do produce empty runs.
  if (count == 0) return {};
  // The first call only measures; the second fills a string of exactly that size.
  const int size = WideCharToMultiByte(page, 0, units, count, nullptr, 0, "?", nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(page, 0, units, count, out.data(), size, "?", nullptr);
  return out;
}

}  // namespace

std::wstring ModuleToWide(std::string_view bytes, const CodePage& code_page) {
  const unsigned page = PageNumber(code_page);
  std::wstring out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      out += static_cast<wchar_t>(byte);
      ++i;
      continue;
    }
    const size_t length = code_page.CharLength(bytes, i);
    wchar_t units[8];
    int n = 0;
    if (code_page.Decodes(bytes, i)) {
      n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data() + i, static_cast<int>(length), units, 8);
    }
    // Kept as a character only when it encodes back to the same bytes.
    if (n > 0 && !IsRawByte(units[0]) && Encode(page, units, n) == bytes.substr(i, length)) {
      out.append(units, static_cast<size_t>(n));
      i += length;
    } else {
      // Only one byte is given up, so decoding resumes at the very next one: 0x81 becomes 0xEF81.
      out += static_cast<wchar_t>(kRawByteBase + byte);
      ++i;
    }
  }
  return out;
}

std::string WideToModule(std::wstring_view text, const CodePage& code_page) {
  const unsigned page = PageNumber(code_page);
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  // The loop goes one past the end to flush the last run. For "ab", 0xEF81, "c" it encodes "ab",
  // adds the byte 0x81, then encodes "c".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsRawByte(text[i])) continue;
    out += Encode(page, text.data() + start, static_cast<int>(i - start));
    if (i < text.size()) out += static_cast<char>(text[i] - kRawByteBase);
    start = i + 1;
  }
  return out;
}

std::wstring ModuleToPageText(std::string_view bytes, const CodePage& code_page) {
  std::wstring wide = ModuleToWide(bytes, code_page);
  std::wstring out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    // Only a "\r" directly before "\n" is dropped; a lone one stays in the text.
    if (wide[i] == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') continue;
    out += wide[i];
  }
  return out;
}

std::string PageTextToModule(std::wstring_view text, const CodePage& code_page) {
  std::wstring crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (wchar_t c : text) {
    if (c == L'\n') crlf += L'\r';
    crlf += c;
  }
  return WideToModule(crlf, code_page);
}

}  // namespace zce::win32
