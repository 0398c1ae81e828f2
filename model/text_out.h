// The text writer every generated text goes through: numbers in the exact
// conversions, quoted and escaped texts, prefixes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zce {

class CodePage;

// %d, %u and 0x%x of 64-bit values.
void AppendInt(std::string& out, int64_t value);
void AppendUnsigned(std::string& out, uint64_t value);
void AppendHex(std::string& out, uint64_t value);

// An integer of any width as decimal text, signed or unsigned as its type:
// what AppendInt and AppendUnsigned append.
template <class T>
  requires std::is_integral_v<T>
std::string DecimalText(T value) {
  std::string text;
  if constexpr (std::is_signed_v<T>) {
    AppendInt(text, static_cast<int64_t>(value));
  } else {
    AppendUnsigned(text, static_cast<uint64_t>(value));
  }
  return text;
}

// "Error found on line <line>: <message>": how a block that cannot be
// converted or read names the operation that failed.
std::string ErrorLineText(int32_t line, std::string_view message);

// "prefix text", as it is.
void AppendQuoted(std::string& out, std::string_view text);
void AppendQuoted(std::string& out, std::string_view prefix, std::string_view text);

// id without prefix when it starts with it.
std::string_view WithoutPrefix(std::string_view id, std::string_view prefix);

// Every occurrence of from, left to right, without rescanning replacements.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// \xNN of byte, as a Python string literal spells a byte.
void AppendByteEscape(std::string& out, unsigned char byte);
// Whether text[i] is a lead byte that has no character with the quote or
// backslash after it, which a writer escapes: left raw, it would swallow the
// quote or pair with the escaping backslash, so it is written \xNN.
bool StrayBeforeEscape(std::string_view text, size_t i, const CodePage& code_page);

// text with a backslash before each double quote and backslash, stepping over
// double-byte characters: a name kept as read, put inside a Python string.
void AppendEscaped(std::string& out, std::string_view text, const CodePage& code_page);

// A record id as the module system spells it in its ID files, which is how a
// bare reference must name it: lower case (the compiler folds the letters of
// the identifiers it writes there), and every byte but letters, digits and
// "_" made "_", so that Python reads it as one identifier.
std::string IdFileName(std::string_view id);
// The same, appended to out.
void AppendIdFileName(std::string& out, std::string_view id);

// "%f" of value. Python has no literal for infinity or NaN, so those are
// written float('inf'), float('-inf') and float('nan').
void AppendFloat(std::string& out, double value);
// "%f" of value exactly as printf gives it, "inf" and "nan" included.
void AppendFixed(std::string& out, double value);

// format holds one "%f", replaced as AppendFloat does; the rest is copied.
void AppendFormatted(std::string& out, std::string_view format, double value);

}  // namespace zce
