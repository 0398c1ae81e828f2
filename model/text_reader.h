// Shared reading primitives of every module file loader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/codepage.h"
#include "model/record.h"

namespace zce {

// A record the file declares but that could not be read as it stands.
struct RecordProblem {
  int32_t record = 0;  // 1-based among the declared records
  int32_t line = 0;    // 1-based line the record begins on
  std::string reason;
};

// Why a file gave no list, or only part of one (kTruncated: the text ends
// before the records its count line declares; kExtraRecords: records follow
// the declared ones), and the records that could not be read. Front ends
// print Lines().
struct LoadFailure {
  enum class Kind { kNone, kCannotOpen, kShortRead, kWrongHeader, kTooLarge, kTruncated, kBadCount, kExtraRecords, kZeroByte };
  Kind kind = Kind::kNone;
  std::string file;  // file name as given to the loader
  int32_t declared = 0;  // kTruncated, kExtraRecords: the record count of the file
  int32_t present = 0;   // kTruncated: record texts before the end (empty ones included)
  std::string system_reason = {};  // kCannotOpen, kShortRead: the system's words ("No such file or directory")
  std::string detail;  // kBadCount: what is wrong with the count line
  int32_t line = 0;    // kZeroByte: the line of the first zero byte
  std::vector<RecordProblem> records;  // in file order, at most kMaxRecordProblems
  int32_t records_left_off = 0;        // problems beyond that

  static constexpr size_t kMaxRecordProblems = 100;

  static LoadFailure Of(Kind kind, std::string file) {
    LoadFailure failure;
    failure.kind = kind;
    failure.file = std::move(file);
    return failure;
  }

  explicit operator bool() const { return kind != Kind::kNone || !records.empty(); }
  // The file as a whole could not be read as declared.
  bool FileFailed() const { return kind != Kind::kNone; }
  // "could not be opened: Is a directory", ...; "N damaged records" when only records failed
  std::string Reason() const;
  std::string Describe() const;  // "<file>: <reason>"
  // One line per problem: the file's own, then "<file>: record N (line L): <reason>".
  std::vector<std::string> Lines() const;
  void AddRecordProblem(int32_t record, int32_t line, std::string reason);
};


// Files above this size are refused rather than cut.
inline constexpr uint64_t kMaxModuleFileSize = 1ull << 30;

// Reads the whole file as bytes, once it begins with header (when given); a
// zero byte fails it. Bare line feeds and bare carriage returns become
// "\r\n", so that files with any of the three line ends read alike.
std::optional<std::string> ReadModuleText(const std::filesystem::path& path, LoadFailure* failure,
                                          std::string_view header = {});
// Opens the file for reading, with ReadModuleText's checks short of reading
// it; size: its length in bytes.
bool OpenModuleStream(const std::filesystem::path& path, std::string_view header, LoadFailure& failure,
                      std::ifstream& in, uint64_t& size);

// Line framing. Positions are byte offsets into text.
bool NextLine(std::string_view text, size_t& position);
std::string_view MultiLineRead(std::string_view text, size_t& position, int lines);
std::string_view BlankLineRead(std::string_view text, size_t& position);

// The functions that step over double-byte characters take the code page
// the module is read with.

// Replaces every occurrence of c by a blank; returns the count. Steps over
// double-byte characters.
size_t BlankOut(std::string& text, char c, const CodePage& code_page);
void LoneCrToLf(std::string& text, const CodePage& code_page);
// Turns bare "\n" and bare "\r" into "\r\n".
void NormalizeLineEnds(std::string& text);
// Appends text to out so turned.
void AppendWithLineEnds(std::string& out, std::string_view text);

// Standard text-to-integer: leading white space, sign, digits; 0 without digits.
int32_t IntegerRule(std::string_view token);
double DoubleRule(std::string_view token);
// Digits read as they come (other characters too, each as its code less
// '0'), the 19 leading ones only, sign bit cleared; "-" negates.
// Inline: it runs once per number of every block.
inline int64_t ParseInt64(std::string_view token) {
  bool negative = token.starts_with('-');
  if (negative) token.remove_prefix(1);
  // Leading zeros spell nothing: 0005 is 5, however many there are.
  while (token.size() > 1 && token[0] == '0') token.remove_prefix(1);
  if (token.size() == 19 && negative && token == "9223372036854775808") return INT64_MIN;
  const size_t considered = 19;
  if (token.size() > considered) token = token.substr(0, considered);
  uint64_t sum = 0;
  for (char ch : token) sum = sum * 10 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(ch) - '0'));
  sum &= ~(1ull << 63);
  if (negative) sum = ~sum + 1;
  return static_cast<int64_t>(sum);
}
bool IsNumber(std::string_view token);
// A number field as a compiler writes it: an optional '-' and decimal
// digits; a float field may go on with one '.' and digits. Anything else
// in a number field damages its record.
bool IsDecimalInteger(std::string_view token);
bool IsDecimalFloat(std::string_view token);
// Notes a number field that is not such a number for the record being read
// (an empty token is a missing field, not a damaged one).
void CheckInteger(std::string_view token);
void CheckFloat(std::string_view token);
// A 32-bit field's token, checked and noted as NextInteger does.
int32_t ReadInteger(std::string_view token);
// The token as a reason quotes it: bytes outside printable ASCII as \xNN.
std::string ShownToken(std::string_view token, size_t most = 64);
// False for a decimal token (sign and digits only, leading zeros ignored)
// whose value lies outside the field's range; true for anything else.
bool FitsInt32(std::string_view token);
bool FitsInt64Slow(std::string_view token);
// Local-variable operands have 19 digits: below 9 * 10^18 they always fit.
inline bool FitsInt64(std::string_view token) {
  return token.size() <= 18 || (token.size() == 19 && token[0] >= '0' && token[0] < '9') || FitsInt64Slow(token);
}
// A decimal token's value in one pass, as ParseInt64 gives it, or why there
// is none: blocks hold millions of numbers.
enum class DecimalRead { kOk, kNotDecimal, kOutOfRange };
inline DecimalRead ReadDecimalInt64(std::string_view token, int64_t& value) {
  const bool negative = token.starts_with('-');
  const std::string_view digits = negative ? token.substr(1) : token;
  if (digits.empty()) return DecimalRead::kNotDecimal;
  // 19 digits below 9 * 10^18 fit too (local-variable operands have 19).
  if (digits.size() <= 18 || (digits.size() == 19 && digits[0] < '9')) {
    uint64_t sum = 0;
    for (char c : digits) {
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
      if (digit > 9) return DecimalRead::kNotDecimal;
      sum = sum * 10 + digit;
    }
    value = negative ? -static_cast<int64_t>(sum) : static_cast<int64_t>(sum);
    return DecimalRead::kOk;
  }
  if (!IsDecimalInteger(token)) return DecimalRead::kNotDecimal;
  if (!FitsInt64(token)) return DecimalRead::kOutOfRange;
  value = ParseInt64(token);
  return DecimalRead::kOk;
}
// What a 32-bit field holds: signed values and the unsigned ones compilers
// write there.
inline bool InInt32Field(int64_t value) { return value >= INT32_MIN && value <= int64_t{UINT32_MAX}; }
std::string DisplayText(std::string_view token, const CodePage& code_page);
std::string_view StripPrefix(std::string_view identifier);

// The record being read asked for a token past its end.
void NoteRecordRanOut();
// A cursor was asked for a token past the end of its text: whether the last
// record of a file was cut is told by its fields, not by its line break.
void NoteAskedPastEnd();

// Splits a buffer at blanks. Tokens are never empty; an empty view means none.
class TokenCursor {
 public:
  static TokenCursor Open(std::string_view text);    // over an owned copy
  static TokenCursor Borrow(std::string_view text);  // over the caller's text
  // Owned copy with carriage returns and line feeds blanked out: how a
  // full-mode record text is parsed.
  static TokenCursor OpenRecord(std::string_view text, const CodePage& code_page);

  // The cursor of a whole token-stream file: asked past its end, it notes
  // that the record being read ran out of tokens.
  static TokenCursor BorrowStream(std::string_view text);

  // Without noting anything: for texts read to their end.
  bool AtEnd() const { return cur_begin_ >= cur_end_; }
  bool HasToken() const {
    if (cur_begin_ < cur_end_) return true;
    if (stream_) NoteRecordRanOut();
    NoteAskedPastEnd();
    return false;
  }
  std::string_view Current() const { return Buffer().substr(cur_begin_, cur_end_ - cur_begin_); }
  std::string_view Next() {
    if (!HasToken()) return {};
    std::string_view token = Current();
    FindFrom(cur_end_ < Buffer().size() ? cur_end_ + 1 : cur_end_);
    return token;
  }
  // Numbers that do not fit the field are noted for the record being read.
  int32_t NextInteger();
  double NextFloat();
  int64_t NextInt64();
  // From the current token (with the blanks before it) to the end.
  std::string_view RestText() const { return Buffer().substr(rest_); }

 private:
  TokenCursor() = default;
  std::string_view Buffer() const { return owns_ ? std::string_view(owned_) : borrowed_; }
  void FindFrom(size_t from) {
    const std::string_view buffer = Buffer();
    rest_ = from;
    // Tokens are short: a plain loop beats a library search call per token.
    const char* const data = buffer.data();
    const size_t size = buffer.size();
    size_t begin = from;
    while (begin < size && data[begin] == ' ') ++begin;
    size_t end = begin;
    while (end < size && data[end] != ' ') ++end;
    cur_begin_ = begin;
    cur_end_ = end;
  }

  std::string owned_;
  std::string_view borrowed_;
  bool owns_ = false;
  bool stream_ = false;
  size_t cur_begin_ = 0;
  size_t cur_end_ = 0;
  size_t rest_ = 0;
};

// What the record being read ran into, gathered by the loader frame into
// record problems: blocks that could not be read, numbers that do not fit,
// tokens that ran out.
struct RecordNotes {
  int32_t block_failures = 0;
  int32_t block_line = 0;
  const char* block_message = nullptr;
  std::string unfit_number;
  std::string damaged_number;
  bool ran_out = false;
  bool asked_past_end = false;
};
RecordNotes& Notes();
void NoteBlockFailure(int32_t line, const char* message);
// The record being read asked for a field its text does not hold.
inline bool FieldsRanOut() { return Notes().asked_past_end || Notes().ran_out; }

// Names-only parse of a record text: leading white space removed, the id is
// the text before the first blank; no blank means no id.
std::string NamesOnlyId(std::string_view record_text);
// The same without the trim, the id ending at the first of ends: none when
// there is none, or when the record starts with one.
std::string LeadingId(std::string_view record_text, std::string_view ends = " ");
// What a names-only parse makes of a record: its index and id only.
template <class T>
std::unique_ptr<T> NamesOnlyRecord(int32_t index, std::string id) {
  auto record = std::make_unique<T>();
  record->index = index;
  record->id = std::move(id);
  return record;
}

// How a loader with both forms parses a record text in mode: names(text,
// index) for kNamesOnly, full(text, index) for kFull; kChecked reads the
// record whole, so that what it runs into is reported, and keeps only what
// names makes of it.
template <class Full, class Names>
auto ParseInMode(LoadMode mode, Full full, Names names) {
  return [mode, full, names](std::string_view record_text, int32_t index) {
    if (mode == LoadMode::kFull) return full(record_text, index);
    if (mode == LoadMode::kChecked) full(record_text, index);
    return names(record_text, index);
  };
}
// The same for one parse(text, index, mode) that stops after the names in
// kNamesOnly.
template <class Parse>
auto ParseInMode(LoadMode mode, Parse parse) {
  return ParseInMode(
      mode, [parse](std::string_view text, int32_t index) { return parse(text, index, LoadMode::kFull); },
      [parse](std::string_view text, int32_t index) { return parse(text, index, LoadMode::kNamesOnly); });
}
// The same for full(text, index, code_page) and names(text, index).
template <class Full, class Names>
auto ParseInMode(LoadMode mode, const CodePage& code_page, Full full, Names names) {
  return ParseInMode(
      mode, [full, &code_page](std::string_view text, int32_t index) { return full(text, index, code_page); }, names);
}
// The same for parse(text, index, mode, code_page).
template <class Parse>
auto ParseInMode(LoadMode mode, const CodePage& code_page, Parse parse) {
  return ParseInMode(mode, [parse, &code_page](std::string_view text, int32_t index, LoadMode as) {
    return parse(text, index, as, code_page);
  });
}

// The loader frame.
enum class Framing { kLines, kBlankLine, kTokenStream };

struct FrameLayout {
  std::string_view header;  // empty: no header word, the count is on the first line
  Framing framing = Framing::kLines;
  int lines = 1;            // lines per record for kLines
  bool skip_first_line = false;  // count on the second line
  bool lone_cr_to_lf = false;
  int count_lines = 1;  // 0: no count, the text is the records; more: the first only is read here
};

// Opens, reads and checks the header and the count line; leaves position
// after the count line. A count that is unreadable or negative fails the file.
struct Frame {
  std::string text;
  size_t position = 0;
  int32_t count = 0;
  std::string file;
  const CodePage* code_page = nullptr;  // what the file is read with; never null once opened
};
// The count line at position: blanks, an optional "-", digits, then the end
// of the line or a blank. Sets why when it is not such a line, or negative.
int32_t ReadRecordCount(std::string_view text, size_t position, std::string& why);
std::optional<Frame> OpenFrame(const std::filesystem::path& path, const FrameLayout& layout, const CodePage& code_page,
                               LoadFailure* failure);
// The header and count lines at the start of text: leaves position after
// the count line, or says why there is no count.
std::string ReadFrameHead(std::string_view text, const FrameLayout& layout, size_t& position, int32_t& count);
void ReportBadCount(LoadFailure* failure, std::string file, std::string why);

// Records a kTruncated failure when missing (declared records the text did
// not reach) is above 0; returns whether it did.
bool ReportMissingRecords(LoadFailure* failure, const std::filesystem::path& path, int32_t declared, int32_t missing);

// Follows one loader frame through its records: numbers their lines and turns
// what each record ran into (RecordNotes) into record problems.
class RecordWalk {
 public:
  RecordWalk(const Frame& frame, LoadFailure* failure) : RecordWalk(frame.text, frame.file, frame.count, failure) {}
  RecordWalk(std::string_view text, std::string file, int32_t count, LoadFailure* failure)
      : text_(text), file_(std::move(file)), count_(count), failure_(failure) {}
  // Line numbers of a token stream, whose line breaks are blanked out.
  void KeepLineStarts(std::string_view text);
  void Begin(size_t offset);  // a declared record starts at offset of the frame text
  // A walk over a window of the file: first_line gives the line the
  // window's text begins on, asked only when a line is wanted.
  void FollowWindow(std::function<int32_t()> first_line) { window_line_ = std::move(first_line); }
  // The window moved on: offsets are text's from now on. The record begun
  // last lies before it; only a line kept for it is still known.
  void Rebase(std::string_view text);
  void KeepRecordLine();
  void End();                 // and has been read
  void CutShort();            // the text ends inside the record begun last
  // After the loop: declared records left over, or text left after them.
  void Finish(int32_t missing, bool text_left);
  bool FileFailed() const { return failure_ && failure_->FileFailed(); }

 private:
  int32_t LineOf(size_t offset);
  int32_t RecordLine();

  std::string_view text_;
  std::string file_;
  int32_t count_;
  LoadFailure* failure_;
  std::vector<uint32_t> line_starts_;  // token streams only
  size_t line_offset_ = 0;
  int32_t line_ = 1;
  int32_t record_ = 0;
  size_t record_offset_ = 0;
  int32_t record_line_ = 0;  // once its text has been dropped
  bool line_known_ = true;   // line_ is the line at line_offset_
  std::function<int32_t()> window_line_;
};

bool EndsWithLineBreak(std::string_view text);
bool HasTextLeft(std::string_view text, size_t position);

// Walks the record texts of an opened line or blank-line frame; kept(record_text,
// index) returns whether it made a record, which then takes the index.
// Reports into failure; returns false when the file failed as a whole.
template <class Kept>
bool ForEachRecordText(const Frame& frame, const FrameLayout& layout, Kept kept, LoadFailure* failure) {
  std::string_view text = frame.text;
  size_t position = frame.position;
  int32_t count = frame.count;
  int32_t index = 0;
  RecordWalk walk(frame, failure);
  const bool ends_with_break = EndsWithLineBreak(text);
  bool fields_missing = false;
  while (position < text.size()) {
    if (count <= 0) break;
    --count;
    walk.Begin(position);
    std::string_view record = layout.framing == Framing::kBlankLine ? BlankLineRead(text, position)
                                                                    : MultiLineRead(text, position, layout.lines);
    if (record.empty()) continue;
    // A record that ends the text without a line break (its last lines may
    // be missing, when they would be empty) is whole when its fields are, as
    // far as its parse reads them: a names-only one leaves that to the writer.
    const bool last_unbroken = position >= text.size() && !ends_with_break;
    if (kept(record, index)) ++index;
    fields_missing = last_unbroken && FieldsRanOut();
    walk.End();
  }
  bool text_left = count <= 0 && HasTextLeft(text, position);
  if (count <= 0 && !text_left && frame.count > 0 && fields_missing) walk.CutShort();
  walk.Finish(count > 0 ? count : 0, text_left);
  return !walk.FileFailed();
}

// Walks the records of an opened token-stream frame, whose line breaks it
// blanks out; read(cursor, index) reads one record and returns whether it
// made one, which then takes the index. Tokens that run out before the
// declared records give a kTruncated failure. Reports into failure; returns
// false when the file failed as a whole.
template <class Read>
bool ForEachTokenRecord(Frame& frame, Read read, LoadFailure* failure) {
  RecordWalk walk(frame, failure);
  walk.KeepLineStarts(frame.text);
  const bool ends_with_break = EndsWithLineBreak(frame.text);
  BlankOut(frame.text, '\r', *frame.code_page);
  BlankOut(frame.text, '\n', *frame.code_page);
  std::string_view rest = std::string_view(frame.text).substr(frame.position);
  TokenCursor cursor = TokenCursor::BorrowStream(rest);
  int32_t count = frame.count;
  int32_t index = 0;
  bool stuck = false;
  bool ran_out = false;
  while (cursor.HasToken()) {
    if (count <= 0) break;
    --count;
    const char* before = cursor.Current().data();
    walk.Begin(frame.position + static_cast<size_t>(before - rest.data()));
    const bool made = read(cursor, index);
    ran_out = Notes().ran_out;
    walk.End();
    if (made) {
      ++index;
    } else if (cursor.Current().data() == before) {
      stuck = true;  // a reader that reads nothing would never reach the end
      break;
    }
  }
  const bool text_left = !stuck && count <= 0 && cursor.HasToken();
  // Without a final line break the last record is cut only when its fields ran out.
  if (!stuck && count <= 0 && !text_left && frame.count > 0 && !ends_with_break && ran_out) walk.CutShort();
  walk.Finish(stuck || cursor.HasToken() ? 0 : count, text_left);
  return !walk.FileFailed();
}

}  // namespace zce

// The frame read in pieces, and LoadRecords over it.
#include "model/text_pieces.h"
