/*
 * Turns numbers, ids and names into pieces of generated text, much of it Python source. The Append
 * functions add to the end of a string the caller owns, so a line can be built up in one buffer.
 * Floats pass down a chain: AppendFormatted finds the placeholder, AppendFloat handles NaN and
 * infinity, and AppendFixed writes the digits. Escaping steps through the text by code page
 * characters. No call leaves state behind for the next.
 */
#include "model/text_out.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "model/codepage.h"

namespace zce {

void AppendInt(std::string& out, int64_t value) {
  // The longest result is 20 characters, the sign and 19 digits of the smallest int64_t, so the
  // conversion cannot run out of room and ec needs no check.
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

void AppendUnsigned(std::string& out, uint64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

void AppendHex(std::string& out, uint64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  out += "0x";
  out.append(buffer, end);
}

std::string ErrorLineText(int32_t line, std::string_view message) {
  std::string out = "Error found on line ";
  AppendInt(out, line);
  out += ": ";
  out += message;
  return out;
}

void AppendQuoted(std::string& out, std::string_view text) { AppendQuoted(out, {}, text); }

// Nothing is escaped here: a double quote inside prefix or text goes out raw.
void AppendQuoted(std::string& out, std::string_view prefix, std::string_view text) {
  out += '"';
  out += prefix;
  out += text;
  out += '"';
}

std::string_view WithoutPrefix(std::string_view id, std::string_view prefix) {
  if (id.starts_with(prefix)) id.remove_prefix(prefix.size());
  return id;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty from would match at the same place forever.
  if (from.empty()) return;
  size_t at = text.find(from);
  if (at == std::string::npos) return;
  if (to.size() <= from.size()) {
    // What is written never passes what is still to be read: done in place,
    // each byte moved once, and nothing allocated.
    char* const data = text.data();
    size_t written = at;
    size_t read = at;
    // With "a--b--c", "--" and "-", the writes give "a-", then "a-b-", and the tail makes "a-b-c".
    // The search stays correct because the bytes from read on are still untouched. Neither from
    // nor to may point into text, which is overwritten as it goes.
    for (; at != std::string::npos; at = text.find(from, read)) {
      std::memmove(data + written, data + read, at - read);
      written += at - read;
      if (!to.empty()) std::memcpy(data + written, to.data(), to.size());
      written += to.size();
      read = at + from.size();
    }
    std::memmove(data + written, data + read, text.size() - read);
    text.resize(written + (text.size() - read));
    return;
  }
  // Built anew rather than replaced in place, which would move the tail once
  // per occurrence.
  std::string out;
  out.reserve(text.size());
  size_t done = 0;
  for (; at != std::string::npos; at = text.find(from, done)) {
    out.append(text, done, at - done);
    out.append(to);
    done = at + from.size();
  }
  out.append(text, done, std::string::npos);
  text = std::move(out);
}

void AppendByteEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

bool StrayBeforeEscape(std::string_view text, size_t i, const CodePage& code_page) {
  return i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\') && code_page.CharLength(text, i) > 1 &&
         !code_page.Decodes(text, i);
}

void AppendEscaped(std::string& out, std::string_view text, const CodePage& code_page) {
  for (size_t i = 0; i < text.size();) {
    // Asked before the step by CharLength, which would otherwise copy the stray byte and the quote
    // after it as one pair. Only the stray byte is consumed, so the quote gets its own backslash
    // on the next pass.
    if (StrayBeforeEscape(text, i, code_page)) {
      AppendByteEscape(out, static_cast<unsigned char>(text[i++]));
      continue;
    }
    size_t length = code_page.CharLength(text, i);
    // A backslash value that is the second byte of a double-byte character is never tested here,
    // so the character stays whole.
    if (length == 1 && (text[i] == '"' || text[i] == '\\')) out += '\\';
    out.append(text.substr(i, length));
    i += length;
  }
}

namespace {
// Each byte as an ID-file name spells it.
constexpr std::array<char, 256> kIdFileChars = [] {
  std::array<char, 256> chars{};
  for (int c = 0; c < 256; ++c) {
    if (c >= 'A' && c <= 'Z') {
      chars[static_cast<size_t>(c)] = static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
      chars[static_cast<size_t>(c)] = static_cast<char>(c);
    } else {
      chars[static_cast<size_t>(c)] = '_';
    }
  }
  return chars;
}();
}  // namespace

void AppendIdFileName(std::string& out, std::string_view id) {
  const size_t at = out.size();
  out += id;
  // Taken after the append, which may move the string's storage. The mapping keeps the length but
  // not uniqueness: "A-b" and "a b" both give "a_b".
  char* const name = out.data() + at;
  for (size_t i = 0; i < id.size(); ++i) name[i] = kIdFileChars[static_cast<unsigned char>(name[i])];
}

std::string IdFileName(std::string_view id) {
  std::string name;
  AppendIdFileName(name, id);
  return name;
}

void AppendFloat(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "float('nan')";
  } else if (std::isinf(value)) {
    out += value < 0 ? "float('-inf')" : "float('inf')";
  } else {
    AppendFixed(out, value);
  }
}

void AppendFixed(std::string& out, double value) {
  // Large doubles have hundreds of digits before the point.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  out.append(text, result.ptr);
}

void AppendFormatted(std::string& out, std::string_view format, double value) {
  // Only the first "%f" is replaced: "x(%f)" with 1.5 gives "x(1.500000)". Other percent signs are
  // copied as they are.
  size_t at = format.find("%f");
  if (at == std::string_view::npos) {
    out += format;
    return;
  }
  out += format.substr(0, at);
  AppendFloat(out, value);
  out += format.substr(at + 2);
}

}  // namespace zce
