/*
 * Turns a module file into text with uniform line ends, cuts that text into records and tokens,
 * and gathers what went wrong into a LoadFailure. ReadModuleText checks and loads the bytes,
 * OpenFrame reads the count line that follows, and the line and blank-line readers then move a
 * byte position through the records. Number fields that are malformed or too large still give a
 * value; the problem is left as a mark in the per-thread RecordNotes. RecordWalk::Begin clears
 * those marks and RecordWalk::End turns them into record problems, so a record has to be parsed
 * between the two, on the same thread.
 */
#include "model/text_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "model/codepage.h"
#include "model/text_out.h"
#include "model/platform.h"
#include "model/thread_scratch.h"

namespace zce {

// What the record being read ran into, from the block readers and the token
// cursor down inside a record's parse up to the loader frame around it. Per
// thread, so that loads side by side note apart; the frame clears it for
// each record.
RecordNotes& Notes() { return ThreadScratch::Get<RecordNotes>(); }

// A mark that RecordWalk::End reports by itself as "ends before all its fields".
void NoteRecordRanOut() { Notes().ran_out = true; }

// A weaker mark than ran_out: RecordWalk::End does not report it. It is read through FieldsRanOut,
// to judge whether a last record without a line break was cut.
void NoteAskedPastEnd() { Notes().asked_past_end = true; }

// The count grows with each failure, while line and message describe the latest one. The message
// pointer is stored, not the text, so it must stay valid until RecordWalk::End has read it.
void NoteBlockFailure(int32_t line, const char* message) {
  RecordNotes& notes = Notes();
  ++notes.block_failures;
  notes.block_line = line;
  notes.block_message = message;
}

// A failure of the whole file takes precedence over damaged records. With kNone the number
// includes problems beyond the stored ones: 100 kept and 3 left off read "103 damaged records".
std::string LoadFailure::Reason() const {
  const std::string why = system_reason.empty() ? std::string() : ": " + system_reason;
  switch (kind) {
    case Kind::kNone: {
      if (records.empty()) return "loaded";
      const size_t damaged = records.size() + static_cast<size_t>(records_left_off);
      return std::to_string(damaged) + (damaged == 1 ? " damaged record" : " damaged records");
    }
    case Kind::kCannotOpen: return "could not be opened" + why;
    case Kind::kShortRead: return "could not be read completely" + why;
    case Kind::kWrongHeader: return "does not begin with its header word";
    case Kind::kTooLarge: return "is too large to read (over 1 GiB)";
    case Kind::kTruncated:
      return "ends after " + std::to_string(present) + " of its " + std::to_string(declared) + " declared records";
    case Kind::kBadCount: return detail;
    case Kind::kExtraRecords: return "holds more records than the " + std::to_string(declared) + " it declares";
    case Kind::kZeroByte: return "holds a zero byte on line " + std::to_string(line);
  }
  return "unknown";
}

// Past the limit a problem is counted but its text is dropped, so a badly damaged file cannot grow
// the list without bound.
void LoadFailure::AddRecordProblem(int32_t record, int32_t line, std::string reason) {
  if (records.size() >= kMaxRecordProblems) {
    ++records_left_off;
    return;
  }
  records.push_back(RecordProblem{record, line, std::move(reason)});
}

std::vector<std::string> LoadFailure::Lines() const {
  std::vector<std::string> lines;
  if (kind != Kind::kNone) lines.push_back(file + ": " + Reason());
  for (const RecordProblem& p : records) {
    lines.push_back(file + ": record " + std::to_string(p.record) + " (line " + std::to_string(p.line) +
                    "): " + p.reason);
  }
  if (records_left_off > 0) {
    lines.push_back(file + ": " + std::to_string(records_left_off) + " more damaged records");
  }
  return lines;
}

// The return value does not depend on failure being given, so a caller without one still learns
// that records are missing. With 10 declared and 3 missing, present becomes 7. Record problems
// already gathered stay in place.
bool ReportMissingRecords(LoadFailure* failure, const std::filesystem::path& path, int32_t declared, int32_t missing) {
  if (missing <= 0) return false;
  if (failure) {
    failure->kind = LoadFailure::Kind::kTruncated;
    failure->file = PathToUtf8(path.filename());
    failure->declared = declared;
    failure->present = declared - missing;
  }
  return true;
}

std::string LoadFailure::Describe() const { return file + ": " + Reason(); }

// Each bare line end grows the text by one byte, so the count of them gives the exact size to
// reserve: "a\nb\rc\r\nd" has two and goes from 8 to 10 bytes. Text that already has uniform ends
// returns without a copy.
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
  out.reserve(text.size() + lone);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      // The pair was written whole, so its line feed is stepped over; otherwise it would be
      // written a second time as a line end of its own.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  text.swap(out);
}

namespace {

// Why path cannot be opened as a regular file, in the system's words; empty
// when it can be.
std::string NotARegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Tested before ec, so that a missing file gets the same words whether or not the call also set
  // an error code.
  if (status.type() == std::filesystem::file_type::not_found) return std::strerror(ENOENT);
  if (ec) return ec.message();
  if (status.type() == std::filesystem::file_type::directory) return std::strerror(EISDIR);
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  return {};
}

std::optional<std::string> ReadModuleTextOf(const std::filesystem::path& path, std::string_view header,
                                            LoadFailure& failure) {
  auto fail = [&](LoadFailure::Kind kind, std::string system_reason = {}) -> std::optional<std::string> {
    failure.kind = kind;
    failure.file = PathToUtf8(path.filename());
    failure.system_reason = std::move(system_reason);
    return std::nullopt;
  };
  // Only regular files: a folder, device or pipe of the name would not read
  // as a file, or would block.
  if (std::string why = NotARegularFile(path); !why.empty()) return fail(LoadFailure::Kind::kCannotOpen, why);
  // A failed open need not set errno; cleared first, it cannot supply the reason of some earlier,
  // unrelated error.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(LoadFailure::Kind::kCannotOpen, errno ? std::strerror(errno) : "");
  in.seekg(0, std::ios::end);
  std::streamoff length = in.tellg();
  // tellg gives -1 when the position cannot be told, which must not reach the size conversions
  // below.
  if (length < 0) return fail(LoadFailure::Kind::kShortRead, errno ? std::strerror(errno) : "");
  in.seekg(0, std::ios::beg);
  // The header word first: a huge file of another kind is not read whole to
  // find it is not this one.
  if (!header.empty()) {
    std::string first(header.size(), '\0');
    in.read(first.data(), static_cast<std::streamsize>(first.size()));
    // A file shorter than the header word also ends up here, as a wrong header rather than a short
    // read.
    if (in.gcount() != static_cast<std::streamsize>(first.size()) || first != header) {
      return fail(LoadFailure::Kind::kWrongHeader);
    }
    // Back to the start, so the header word stays part of the text; OpenFrame expects to step over
    // its line.
    in.seekg(0, std::ios::beg);
  }
  // Checked before the buffer is allocated. A file of exactly 1 GiB still passes.
  if (static_cast<uint64_t>(length) > kMaxModuleFileSize) return fail(LoadFailure::Kind::kTooLarge);
  std::string text(static_cast<size_t>(length), '\0');
  errno = 0;
  in.read(text.data(), length);
  if (in.gcount() != length) return fail(LoadFailure::Kind::kShortRead, errno ? std::strerror(errno) : "");
  // The game reads no further than a zero byte: whatever follows one would
  // be lost without a word.
  if (size_t zero = text.find('\0'); zero != std::string::npos) {
    failure.kind = LoadFailure::Kind::kZeroByte;
    failure.file = PathToUtf8(path.filename());
    failure.line = static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(zero), '\n')) + 1;
    return std::nullopt;
  }
  NormalizeLineEnds(text);
  return text;
}

void Report(const LoadFailure& failure, LoadFailure* wanted) {
  if (wanted) *wanted = failure;
}

}  // namespace

// On success failure is left as it was, so a caller that reuses one has to reset it, as OpenFrame
// does.
std::optional<std::string> ReadModuleText(const std::filesystem::path& path, LoadFailure* failure,
                                          std::string_view header) {
  LoadFailure why;
  std::optional<std::string> text = ReadModuleTextOf(path, header, why);
  if (!text) Report(why, failure);
  return text;
}

// Returns false and parks position at the end when no line feed remains, even if an unfinished
// line was stepped over. In "ab\r\ncd" the first call gives 4 and true, the second 6 and false.
bool NextLine(std::string_view text, size_t& position) {
  if (position < text.size()) {
    size_t lf = text.find('\n', position);
    if (lf != std::string_view::npos) {
      position = lf + 1;
      return true;
    }
  }
  position = text.size();
  return false;
}

// The result is one view with the inner line breaks kept and the last one dropped: two lines of
// "a\r\nb\r\nc" give "a\r\nb" and leave position at 6. If the text has fewer lines left, the view
// runs to its end, and a final break then stays in it.
std::string_view MultiLineRead(std::string_view text, size_t& position, int lines) {
  size_t start = position;
  if (start >= text.size()) return {};
  size_t end = start;
  for (int i = 0; i < lines; ++i) {
    size_t lf = position < text.size() ? text.find('\n', position) : std::string_view::npos;
    if (lf != std::string_view::npos) {
      end = (lf > 0 && text[lf - 1] == '\r') ? lf - 1 : lf;
      position = lf + 1;
    } else {
      end = text.size();
      position = text.size();
    }
  }
  // A start on the line feed of a "\r\n" pair puts end one byte before it; without the clamp the
  // length would wrap around to a huge value.
  if (end < start) end = start;
  return text.substr(start, end - start);
}

// Finds a blank line as "\n\r\n", so the text must have normalized line ends. The record keeps the
// carriage return of its last line: "A\r\n\r\nB" gives "A\r" and leaves position at 5.
std::string_view BlankLineRead(std::string_view text, size_t& position) {
  size_t start = position;
  size_t b = start < text.size() ? text.find("\n\r\n", start) : std::string_view::npos;
  if (b == std::string_view::npos) {
    position = text.size();
    return start < text.size() ? text.substr(start) : std::string_view();
  }
  size_t next = b + 3;
  while (next < text.size() && (text[next] == ' ' || text[next] == '\r' || text[next] == '\n')) ++next;
  // When nothing but blanks and line breaks follow, position stays right after the blank line, so
  // that a further declared record can still be read from them.
  position = next < text.size() ? next : b + 3;
  return text.substr(start, b - start);
}

// Bytes are replaced in place and the length stays the same, so offsets taken before the call,
// such as kept line starts, remain valid after it.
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
  for (size_t i = 0; i < text.size();) {
    size_t len = code_page.CharLength(text, i);
    // The second byte of a double-byte character can have the value of c; stepping by character
    // length keeps it from being blanked.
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

// Reading stops at the first character that is not a digit, so "12x" gives 12. Results are held
// within the int32_t range: "4294967295" gives 2147483647.
int32_t IntegerRule(std::string_view token) {
  size_t i = 0;
  while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i]))) ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  int64_t value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    // Capping at 2^31 inside the loop keeps the 64-bit value from overflowing however many digits
    // follow. With a minus sign this is exactly INT32_MIN; without one it is lowered by one below.
    if (value > 2147483648LL) value = 2147483648LL;  // saturate, as strtol does
  }
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  return static_cast<int32_t>(value);
}

namespace {
// strtod wants a terminated string; tokens are short views.
double ParseDouble(std::string_view token, size_t* consumed) {
  char small[64];
  std::string big;
  const char* p;
  // Strictly less, so that the terminator still has room: up to 63 characters use the stack
  // buffer, longer tokens are copied to the heap.
  if (token.size() < sizeof small) {
    if (!token.empty()) std::memcpy(small, token.data(), token.size());  // an empty view may hold no pointer
    small[token.size()] = '\0';
    p = small;
  } else {
    big.assign(token);
    p = big.c_str();
  }
  char* end = nullptr;
  double value = std::strtod(p, &end);
  if (consumed) *consumed = static_cast<size_t>(end - p);
  return value;
}
}  // namespace

double DoubleRule(std::string_view token) { return ParseDouble(token, nullptr); }

// Accepts what strtod consumes whole, which is wider than IsDecimalFloat: "1e5" passes here and
// fails there.
bool IsNumber(std::string_view token) {
  if (token.empty()) return false;
  size_t consumed = 0;
  ParseDouble(token, &consumed);
  return consumed == token.size();
}

namespace {
// A start at the end of the token gives 0, which is how IsDecimalFloat refuses "5." for its
// missing fraction.
size_t DigitsFrom(std::string_view token, size_t i) {
  size_t start = i;
  while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
  return i - start;
}
}  // namespace

// "-5" and "007" pass; "+5", "-" and the empty token do not.
bool IsDecimalInteger(std::string_view token) {
  const size_t sign = token.starts_with('-') ? 1 : 0;
  const size_t digits = DigitsFrom(token, sign);
  return digits > 0 && sign + digits == token.size();
}

// "7" and "-1.50" pass; ".5", "5." and "1e3" do not.
bool IsDecimalFloat(std::string_view token) {
  const size_t sign = token.starts_with('-') ? 1 : 0;
  const size_t digits = DigitsFrom(token, sign);
  if (digits == 0) return false;
  size_t at = sign + digits;
  if (at == token.size()) return true;
  if (token[at] != '.') return false;
  const size_t fraction = DigitsFrom(token, at + 1);
  return fraction > 0 && at + 1 + fraction == token.size();
}

// The limit counts bytes of the token, not of the result: an escaped byte takes four characters,
// so the text shown can be longer than most.
std::string ShownToken(std::string_view token, size_t most) {
  std::string shown;
  for (char c : token.substr(0, most)) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      shown += hex;
    } else {
      shown += c;
    }
  }
  if (token.size() > most) shown += "...";
  return shown;
}

namespace {
void NoteDamaged(std::string_view token) {
  RecordNotes& notes = Notes();
  // The first damaged number of a record is kept. An empty text here stands for no damage, which
  // is why the callers filter out empty tokens.
  if (notes.damaged_number.empty()) notes.damaged_number = ShownToken(token);
}
}  // namespace

void CheckInteger(std::string_view token) {
  if (!token.empty() && !IsDecimalInteger(token)) NoteDamaged(token);
}

void CheckFloat(std::string_view token) {
  if (!token.empty() && !IsDecimalFloat(token)) NoteDamaged(token);
}

namespace {
// Compares the magnitude of a sign-and-digits token with limit; tokens of
// other characters are not numbers whose range could be checked.
bool FitsMagnitude(std::string_view token, uint64_t positive_limit, uint64_t negative_limit) {
  bool negative = false;
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  if (token.empty()) return true;
  for (char c : token)
    if (c < '0' || c > '9') return true;
  while (token.size() > 1 && token[0] == '0') token.remove_prefix(1);
  // UINT64_MAX has 20 digits, so with leading zeros gone a longer token is beyond both limits.
  if (token.size() > 20) return false;
  uint64_t value = 0;
  for (char c : token) {
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before the multiplication, since a wrapped sum could look small enough to fit.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return value <= (negative ? negative_limit : positive_limit);
}
}  // namespace

// A 32-bit field also holds the unsigned values the compiler writes there
// (packed numbers up to 4294967295).
bool FitsInt32(std::string_view token) {
  // Nine characters spell at most 999999999, which is within both limits.
  if (token.size() <= 9) return true;
  return FitsMagnitude(token, UINT32_MAX, 2147483648ull);
}

// The negative limit is one higher than the positive one, because INT64_MIN has no positive
// counterpart.
bool FitsInt64Slow(std::string_view token) {
  return FitsMagnitude(token, INT64_MAX, 9223372036854775808ull);
}

// Unchanged stretches are copied in one piece, from kept up to the character that needs rewriting.
// The token a_b"c becomes a b\"c, with the underscore shown as a blank.
std::string DisplayText(std::string_view token, const CodePage& code_page) {
  std::string out;
  out.reserve(token.size() + 8);
  size_t kept = 0;  // text before this is in out
  for (size_t i = 0; i < token.size();) {
    const char c = token[i];
    // Only a lead byte starts a longer character or may need escaping.
    if (code_page.IsLeadByte(static_cast<unsigned char>(c))) {
      if (StrayBeforeEscape(token, i, code_page)) {
        out.append(token, kept, i - kept);
        AppendByteEscape(out, static_cast<unsigned char>(c));
        kept = ++i;
      } else {
        // Steps over the whole character, so that a second byte equal to an underscore or
        // backslash is not rewritten.
        i += code_page.CharLength(token, i);
      }
      continue;
    }
    if (c == '_' || c == '"' || c == '\\') {
      out.append(token, kept, i - kept);
      // A literal backslash stays literal inside the Python string.
      out += c == '_' ? std::string_view(" ") : c == '"' ? std::string_view("\\\"") : std::string_view("\\\\");
      kept = i + 1;
    }
    ++i;
  }
  out.append(token, kept, token.size() - kept);
  return out;
}

// Cuts at the first underscore, provided at most four characters precede it: "STR_001" gives
// "001", while "abcde_x" stays whole.
std::string_view StripPrefix(std::string_view identifier) {
  size_t underscore = identifier.find('_');
  if (underscore != std::string_view::npos && underscore <= 4) return identifier.substr(underscore + 1);
  return identifier;
}

// The buffer and owns_ must be set before FindFrom, which looks for the first token through
// Buffer(). Tokens are views into the owned copy, so they must not outlive the cursor.
TokenCursor TokenCursor::Open(std::string_view text) {
  TokenCursor cursor;
  cursor.owned_.assign(text);
  cursor.owns_ = true;
  cursor.FindFrom(0);
  return cursor;
}

// Nothing is copied: the caller's text must outlive the cursor and its tokens. Line breaks in it
// have to be blanked beforehand, since tokens end at blanks alone.
TokenCursor TokenCursor::Borrow(std::string_view text) {
  TokenCursor cursor;
  cursor.borrowed_ = text;
  cursor.owns_ = false;
  cursor.FindFrom(0);
  return cursor;
}

TokenCursor TokenCursor::BorrowStream(std::string_view text) {
  TokenCursor cursor = Borrow(text);
  cursor.stream_ = true;
  return cursor;
}

// Without the blanking a line break would become part of a token, because FindFrom splits at ' '
// and nothing else.
TokenCursor TokenCursor::OpenRecord(std::string_view text, const CodePage& code_page) {
  TokenCursor cursor;
  cursor.owns_ = true;
  if (code_page.HasDoubleByteChars()) {
    cursor.owned_.assign(text);
    BlankOut(cursor.owned_, '\r', code_page);
    BlankOut(cursor.owned_, '\n', code_page);
  } else {
    // Every byte a character: copied and blanked in one pass.
    cursor.owned_.resize(text.size());
    char* out = cursor.owned_.data();
    for (char c : text) *out++ = c == '\r' || c == '\n' ? ' ' : c;
  }
  cursor.FindFrom(0);
  return cursor;
}

// The two checks are independent, and neither stops the read. "12x" is noted as damaged and gives
// 12; "99999999999" is noted as not fitting and gives 2147483647. Of several numbers that do not
// fit, the last one is kept.
int32_t ReadInteger(std::string_view token) {
  CheckInteger(token);
  if (!FitsInt32(token)) Notes().unfit_number.assign(token);
  return IntegerRule(token);
}

int32_t TokenCursor::NextInteger() { return ReadInteger(Next()); }

// At the end of the text Next gives an empty view, which passes both checks and reads as 0;
// HasToken has noted the missing field by then.
int64_t TokenCursor::NextInt64() {
  std::string_view token = Next();
  CheckInteger(token);
  if (!FitsInt64(token)) Notes().unfit_number.assign(token);
  return ParseInt64(token);
}

// The value is read by the wider strtod rule even when the spelling is noted as damaged: "1e5"
// damages the record and still gives 100000.
double TokenCursor::NextFloat() {
  std::string_view token = Next();
  CheckFloat(token);
  return DoubleRule(token);
}


std::string NamesOnlyId(std::string_view record_text) {
  size_t i = 0;
  while (i < record_text.size() && std::isspace(static_cast<unsigned char>(record_text[i]))) ++i;
  return LeadingId(record_text.substr(i));
}

std::string LeadingId(std::string_view record_text, std::string_view ends) {
  size_t end = record_text.find_first_of(ends);
  if (end == std::string_view::npos) return {};
  return std::string(record_text.substr(0, end));
}

// Callers must test why rather than the result: a failure can return 0, which is also a valid
// count, and a negative count is returned as read. Text after the number is ignored, so "12 abc"
// gives 12.
int32_t ReadRecordCount(std::string_view text, size_t position, std::string& why) {
  // substr throws when it starts past the end, hence the limit on position.
  std::string_view line = text.substr(std::min(position, text.size()));
  line = line.substr(0, line.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  size_t i = line.find_first_not_of(" \t");
  std::string_view number = i == std::string_view::npos ? std::string_view() : line.substr(i);
  size_t end = number.find_first_of(" \t");
  if (end != std::string_view::npos) number = number.substr(0, end);
  if (!IsDecimalInteger(number)) {
    why = "has an unreadable record count \"" + ShownToken(line.substr(0, 24), 24) + "\"";
    return 0;
  }
  // ParseInt64 looks at the first 19 digits alone, so a longer number could come out as a wrong
  // value. INT64_MAX stands in for it and fails the range test below.
  const int64_t wide = FitsInt64(number) ? ParseInt64(number) : INT64_MAX;
  if (wide > INT32_MAX || wide < INT32_MIN) {
    why = "has a record count that does not fit (" + std::string(number) + ")";
    return 0;
  }
  int32_t count = static_cast<int32_t>(wide);
  if (count < 0) why = "declares a negative record count (" + std::to_string(count) + ")";
  return count;
}

// Problems with the count are collected in why and reported in one place at the end. A header word
// and skip_first_line lead to the same step: one line is passed over and the count is read from
// the second.
std::optional<Frame> OpenFrame(const std::filesystem::path& path, const FrameLayout& layout, LoadFailure* failure) {
  std::optional<std::string> text = ReadModuleText(path, failure, layout.header);
  if (!text) return std::nullopt;
  Frame frame;
  frame.text = std::move(*text);
  frame.file = PathToUtf8(path.filename());
  if (layout.lone_cr_to_lf) LoneCrToLf(frame.text);
  std::string_view view = frame.text;
  size_t& pos = frame.position;
  std::string why;
  if (!layout.header.empty() || layout.skip_first_line) {
    // Only a count line that says 0 declares no records: a text that ends
    // with its first line is cut.
    if (NextLine(view, pos) && HasTextLeft(view, pos)) {
      frame.count = ReadRecordCount(view, pos, why);
      // ReadRecordCount takes position by value, so the count line is stepped over here. If the
      // text ends with that line, position lands at its end and no records follow.
      NextLine(view, pos);
    } else {
      why = layout.header.empty() ? "ends after its first line, before its record count"
                                  : "ends after its header line, before its record count";
    }
  } else if (!HasTextLeft(view, 0)) {
    why = "has no record count";
  } else {
    frame.count = ReadRecordCount(view, 0, why);
    NextLine(view, pos);
  }
  if (!why.empty()) {
    if (failure) {
      *failure = LoadFailure{};
      failure->kind = LoadFailure::Kind::kBadCount;
      failure->file = frame.file;
      failure->detail = why;
    }
    return std::nullopt;
  }
  // Clears what an earlier load may have left in failure, since ReadModuleText does not touch it
  // on success.
  if (failure) *failure = LoadFailure{};
  return frame;
}

// Blanks after the last line break do not count against it. Empty or all-blank text gives false.
bool EndsWithLineBreak(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last != std::string_view::npos && text[last] == '\n';
}

bool HasTextLeft(std::string_view text, size_t position) {
  return position < text.size() && text.find_first_not_of(" \r\n\t", position) != std::string_view::npos;
}

// Must run before the line breaks are blanked out. The start of the first line is not stored;
// LineOf makes up for it by adding 1. 32 bits are enough, as a file of at most 1 GiB can no more
// than double when its line ends are normalized.
void RecordWalk::KeepLineStarts(std::string_view text) {
  for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
    line_starts_.push_back(static_cast<uint32_t>(i + 1));
  }
  line_starts_.shrink_to_fit();
}

int32_t RecordWalk::LineOf(size_t offset) {
  if (!line_starts_.empty()) {
    return static_cast<int32_t>(std::upper_bound(line_starts_.begin(), line_starts_.end(), offset) -
                                line_starts_.begin()) + 1;
  }
  std::string_view text = frame_.text;
  offset = std::min(offset, text.size());
  if (offset < line_offset_) {
    line_offset_ = 0;
    line_ = 1;
  }
  line_ += static_cast<int32_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(line_offset_),
                                           text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  line_offset_ = offset;
  return line_;
}

// Called for empty record texts too, so record numbers follow the declared records and not the
// index of those kept. The block line and message may stay stale, as they are read only when
// block_failures is above 0.
void RecordWalk::Begin(size_t offset) {
  ++record_;
  record_offset_ = offset;
  RecordNotes& notes = Notes();
  notes.block_failures = 0;
  notes.unfit_number.clear();
  notes.damaged_number.clear();
  notes.ran_out = false;
  notes.asked_past_end = false;
}

void RecordWalk::End() {
  RecordNotes& notes = Notes();
  if (!failure_) return;
  // Leaves before LineOf, so that undamaged records do not pay for finding their line.
  if (notes.block_failures == 0 && notes.unfit_number.empty() && notes.damaged_number.empty() && !notes.ran_out) return;
  int32_t line = LineOf(record_offset_);
  if (notes.block_failures > 0) {
    failure_->AddRecordProblem(record_, line,
                               "an operation block cannot be read: " +
                                   ErrorLineText(notes.block_line, notes.block_message ? notes.block_message : ""));
  }
  if (!notes.damaged_number.empty()) {
    failure_->AddRecordProblem(record_, line, "the number field \"" + notes.damaged_number + "\" is not a decimal number");
  }
  if (!notes.unfit_number.empty()) {
    // A number that does not fit is stored whole and may be very long, so the message quotes its
    // first 64 characters.
    failure_->AddRecordProblem(record_, line, "the number " + notes.unfit_number.substr(0, 64) + " does not fit its field");
  }
  if (notes.ran_out) failure_->AddRecordProblem(record_, line, "ends before all its fields");
  if (failure_->file.empty()) failure_->file = frame_.file;
}

// Does nothing before the first Begin, when there is no record to blame.
void RecordWalk::CutShort() {
  if (!failure_ || record_ == 0) return;
  // Said once, even when what the record ran into was already said.
  constexpr std::string_view kReason = "the file ends inside this record";
  // Looking at the last problem is enough, because End adds the one about missing fields after the
  // others.
  if (!failure_->records.empty() && failure_->records.back().record == record_ &&
      (failure_->records.back().reason == kReason || failure_->records.back().reason == "ends before all its fields")) {
    return;
  }
  failure_->AddRecordProblem(record_, LineOf(record_offset_), std::string(kReason));
  if (failure_->file.empty()) failure_->file = frame_.file;
}

// Missing records are reported ahead of leftover text. Either one sets the kind of the failure and
// leaves the record problems gathered so far beside it.
void RecordWalk::Finish(int32_t missing, bool text_left) {
  if (!failure_) return;
  if (ReportMissingRecords(failure_, frame_.file, frame_.count, missing)) return;
  if (text_left) {
    failure_->kind = LoadFailure::Kind::kExtraRecords;
    failure_->file = frame_.file;
    failure_->declared = frame_.count;
  }
}

}  // namespace zce
