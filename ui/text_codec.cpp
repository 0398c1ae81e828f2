#include "ui/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "model/codepage.h"

namespace zce {
namespace {

// The Unicode side of iconv is UTF-16LE, so QString data passes as is.
constexpr const char* kUnicode = "UTF-16LE";
constexpr size_t kMaxSequence = 4;

class Iconv {
 public:
  // A failed open is kept and seen through ok(). Convert then fails with EILSEQ, so the loops
  // below still advance: decoding yields raw bytes and encoding yields a '?' for each character.
  Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts as far as it can; false with errno set when it stopped early.
  bool Convert(const char*& in, size_t& in_left, char*& out, size_t& out_left) {
    if (!ok()) {
      errno = EILSEQ;
      return false;
    }
    char* in_ptr = const_cast<char*>(in);
    size_t result = iconv(cd_, &in_ptr, &in_left, &out, &out_left);
    in = in_ptr;
    return result != static_cast<size_t>(-1);
  }
  // Returns the converter to its initial shift state, so a failed or finished piece cannot affect
  // the next.
  void Reset() {
    if (ok()) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }

 private:
  iconv_t cd_;
};

bool IsRawByte(char16_t unit) { return unit >= kRawByteBase && unit <= kRawByteBase + 0xFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendRaw(QString& out, std::string_view bytes) {
  // The unsigned cast matters where char is signed: byte 0x81 must give 0xEF00 + 0x81 = 0xEF81,
  // not a unit below the base.
  for (char byte : bytes) out.append(QChar(static_cast<char16_t>(kRawByteBase + static_cast<unsigned char>(byte))));
}

// Encodes units that hold no raw-byte code points; '?' for what the code
// page cannot represent.
void EncodeRun(Iconv& cd, const char16_t* units, size_t count, std::string& out) {
  size_t position = 0;
  char buffer[8192];
  while (position < count) {
    const char* in = reinterpret_cast<const char*>(units + position);
    size_t in_left = (count - position) * sizeof(char16_t);
    char* out_ptr = buffer;
    size_t out_left = sizeof(buffer);
    bool done = cd.Convert(in, in_left, out_ptr, out_left);
    // Saved at once, since the append may allocate and change errno.
    int error = errno;
    out.append(buffer, sizeof(buffer) - out_left);
    // in_left counts bytes still unread. With count 10 and 6 bytes left, 3 units remain and
    // position becomes 7.
    position = count - in_left / sizeof(char16_t);
    // A full buffer is no error: its contents are already appended, and the loop goes on with an
    // empty one.
    if (done || error == E2BIG) continue;
    out += kUnmappableChar;
    // A surrogate pair is one character, so it is skipped whole and gives one '?' instead of two.
    bool pair = IsHighSurrogate(units[position]) && position + 1 < count && IsLowSurrogate(units[position + 1]);
    position += pair ? 2 : 1;
    cd.Reset();
  }
}

std::string Encode(Iconv& cd, QStringView text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  const char16_t* units = text.utf16();
  const size_t count = static_cast<size_t>(text.size());
  size_t start = 0;
  // Runs one step past the end so the last run is flushed too. For 'A', 0xEF81, 'B' it encodes
  // "A", adds byte 0x81, and encodes "B" when i is 3.
  for (size_t i = 0; i <= count; ++i) {
    if (i < count && !IsRawByte(units[i])) continue;
    EncodeRun(cd, units + start, i - start, out);
    if (i < count) out += static_cast<char>(units[i] - kRawByteBase);
    start = i + 1;
  }
  return out;
}

// Decodes as far as iconv goes, an undecodable byte as a raw byte.
QString DecodeFast(Iconv& cd, std::string_view bytes) {
  QString out;
  const char* in = bytes.data();
  size_t in_left = bytes.size();
  char16_t buffer[4096];
  while (in_left > 0) {
    char* out_ptr = reinterpret_cast<char*>(buffer);
    size_t out_left = sizeof(buffer);
    bool done = cd.Convert(in, in_left, out_ptr, out_left);
    int error = errno;
    out.append(reinterpret_cast<const QChar*>(buffer),
               static_cast<qsizetype>((sizeof(buffer) - out_left) / sizeof(char16_t)));
    if (done || error == E2BIG) continue;
    // Reached for an invalid byte and for a sequence cut off at the end. Only one byte is given
    // up, so decoding can resume at the next.
    AppendRaw(out, std::string_view(in, 1));
    ++in;
    --in_left;
    cd.Reset();
  }
  return out;
}

// One character at a time; a sequence is kept as a character only when that
// character encodes back to exactly the same bytes.
QString DecodeChecked(Iconv& decoder, Iconv& encoder, std::string_view bytes) {
  QString out;
  size_t position = 0;
  while (position < bytes.size()) {
    // Stays 1 when no length decodes, so one byte is kept raw and the search restarts after it.
    size_t taken = 1;
    bool decoded = false;
    for (size_t length = 1; length <= kMaxSequence && position + length <= bytes.size(); ++length) {
      std::string_view sequence = bytes.substr(position, length);
      char16_t buffer[8];
      const char* in = sequence.data();
      size_t in_left = sequence.size();
      char* out_ptr = reinterpret_cast<char*>(buffer);
      size_t out_left = sizeof(buffer);
      decoder.Reset();
      bool done = decoder.Convert(in, in_left, out_ptr, out_left);
      int error = errno;
      if (!done && error == EINVAL) continue;  // incomplete: try one more byte
      if (!done) break;
      QString text(reinterpret_cast<const QChar*>(buffer),
                   static_cast<qsizetype>((sizeof(buffer) - out_left) / sizeof(char16_t)));
      // Set before the check, so a two-byte sequence that decodes but encodes to other bytes is
      // kept as two raw units, not split and decoded from its second byte.
      taken = length;
      encoder.Reset();
      // A character inside the raw range is refused, because Encode would write it as a single
      // byte.
      bool clean = !text.isEmpty() && std::none_of(text.utf16(), text.utf16() + text.size(), IsRawByte);
      if (clean && Encode(encoder, text) == sequence) {
        out += text;
        decoded = true;
      }
      break;
    }
    if (!decoded) AppendRaw(out, bytes.substr(position, taken));
    position += taken;
  }
  decoder.Reset();
  return out;
}

}  // namespace

bool IsKnownCodePage(const std::string& name) {
  if (name.empty()) return false;
  // Both directions are opened, since showing text needs one and saving it the other.
  Iconv decoder(kUnicode, ConverterName(name));
  Iconv encoder(ConverterName(name), kUnicode);
  return decoder.ok() && encoder.ok();
}

QString ModuleToUnicode(std::string_view bytes, const std::string& code_page) {
  Iconv decoder(kUnicode, ConverterName(code_page));
  Iconv encoder(ConverterName(code_page), kUnicode);
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  // Line by line, so one odd sequence sends only its line down the slow path.
  // No code page here uses the line feed byte inside a character.
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    std::string_view line = bytes.substr(start, end - start);
    QString text = DecodeFast(decoder, line);
    decoder.Reset();
    // Equal bytes prove that nothing was lost in this line. A '?' written for an unmappable
    // character or a different byte form shows up here as a difference.
    if (Encode(encoder, text) != line) text = DecodeChecked(decoder, encoder, line);
    encoder.Reset();
    out += text;
    start = end;
  }
  return out;
}

std::string UnicodeToModule(QStringView text, const std::string& code_page) {
  Iconv encoder(ConverterName(code_page), kUnicode);
  return Encode(encoder, text);
}

std::string PageTextToModule(const QString& page_text, const std::string& code_page) {
  QString text = page_text;
  // First reduces every pair to "\n", so the next step cannot double a carriage return:
  // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return UnicodeToModule(text, code_page);
}

QString ModuleToPageText(std::string_view module_text, const std::string& code_page) {
  // In pieces of whole lines: replacing line ends in one text of millions
  // of lines moves it over and over.
  constexpr size_t kPiece = 64 * 1024;
  QString page;
  page.reserve(static_cast<qsizetype>(module_text.size()));
  size_t start = 0;
  while (start < module_text.size()) {
    size_t end = start + kPiece >= module_text.size() ? std::string_view::npos : module_text.find('\n', start + kPiece);
    end = end == std::string_view::npos ? module_text.size() : end + 1;
    QString text = ModuleToUnicode(module_text.substr(start, end - start), code_page);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    page += text;
    start = end;
  }
  return page;
}

}  // namespace zce
