// Shared reading primitives of every module file loader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/record.h"

namespace zce {

// Why a file gave no list, or (kTruncated) only part of one: the text ends
// before the records its count line declares. Front ends print Describe().
struct LoadFailure {
  enum class Kind { kNone, kCannotOpen, kShortRead, kWrongHeader, kTooLarge, kTruncated };
  Kind kind = Kind::kNone;
  std::string file;  // file name as given to the loader
  int32_t declared = 0;  // kTruncated: the record count of the file
  int32_t present = 0;   // kTruncated: record texts before the end (empty ones included)
  std::string system_reason = {};  // kCannotOpen, kShortRead: the system's words ("No such file or directory")

  explicit operator bool() const { return kind != Kind::kNone; }
  std::string Reason() const;    // "could not be opened: Is a directory", ...
  std::string Describe() const;  // "<file>: <reason>"
};

// Files above this size are refused rather than cut.
inline constexpr uint64_t kMaxModuleFileSize = 1ull << 30;

// Reads the whole file as bytes; the usable text ends at the first zero byte.
std::optional<std::string> ReadModuleText(const std::filesystem::path& path, LoadFailure* failure);

// Line framing. Positions are byte offsets into text.
bool NextLine(std::string_view text, size_t& position);
std::string_view MultiLineRead(std::string_view text, size_t& position, int lines);
std::string_view BlankLineRead(std::string_view text, size_t& position);

// Replaces every occurrence of c by a blank; returns the count. Steps over
// double-byte characters.
size_t BlankOut(std::string& text, char c);
void LoneCrToLf(std::string& text);

// Standard text-to-integer: leading white space, sign, digits; 0 without digits.
int32_t IntegerRule(std::string_view token);
double DoubleRule(std::string_view token);
int64_t ParseInt64(std::string_view token);
bool IsNumber(std::string_view token);
std::string DisplayText(std::string_view token);
std::string_view StripPrefix(std::string_view identifier);

// Splits a buffer at blanks. Tokens are never empty; an empty view means none.
class TokenCursor {
 public:
  static TokenCursor Open(std::string_view text);    // over an owned copy
  static TokenCursor Borrow(std::string_view text);  // over the caller's text
  // Owned copy with carriage returns and line feeds blanked out: how a
  // full-mode record text is parsed.
  static TokenCursor OpenRecord(std::string_view text);

  bool HasToken() const { return cur_begin_ < cur_end_; }
  std::string_view Current() const { return Buffer().substr(cur_begin_, cur_end_ - cur_begin_); }
  std::string_view Next();
  int32_t NextInteger() { return IntegerRule(Next()); }
  double NextFloat() { return DoubleRule(Next()); }
  int64_t NextInt64() { return ParseInt64(Next()); }
  // From the current token (with the blanks before it) to the end.
  std::string_view RestText() const { return Buffer().substr(rest_); }

 private:
  TokenCursor() = default;
  std::string_view Buffer() const { return owns_ ? std::string_view(owned_) : borrowed_; }
  void FindFrom(size_t from);

  std::string owned_;
  std::string_view borrowed_;
  bool owns_ = false;
  size_t cur_begin_ = 0;
  size_t cur_end_ = 0;
  size_t rest_ = 0;
};

// Names-only parse of a record text: leading white space removed, the id is
// the text before the first blank; no blank means no id.
std::string NamesOnlyId(std::string_view record_text);

// The loader frame.
enum class Framing { kLines, kBlankLine, kTokenStream };

struct FrameLayout {
  std::string_view header;  // empty: no header word, the count is on the first line
  Framing framing = Framing::kLines;
  int lines = 1;            // lines per record for kLines
  bool skip_first_line = false;  // count on the second line
  bool lone_cr_to_lf = false;
};

// Opens, reads and checks the header; leaves position after the count line.
struct Frame {
  std::string text;
  size_t position = 0;
  int32_t count = 0;
};
std::optional<Frame> OpenFrame(const std::filesystem::path& path, const FrameLayout& layout, LoadFailure* failure);

// Records a kTruncated failure when missing (declared records the text did
// not reach) is above 0; returns whether it did.
bool ReportMissingRecords(LoadFailure* failure, const std::filesystem::path& path, int32_t declared, int32_t missing);

// Walks the record texts of an opened line or blank-line frame; kept(record_text,
// index) returns whether it made a record, which then takes the index.
// Returns how many declared records the text ended before (0 when complete).
template <class Kept>
int32_t ForEachRecordText(const Frame& frame, const FrameLayout& layout, Kept kept) {
  std::string_view text = frame.text;
  size_t position = frame.position;
  int32_t count = frame.count;
  int32_t index = 0;
  while (position < text.size()) {
    if (count <= 0) break;
    --count;
    std::string_view record = layout.framing == Framing::kBlankLine ? BlankLineRead(text, position)
                                                                    : MultiLineRead(text, position, layout.lines);
    if (record.empty()) continue;
    if (kept(record, index)) ++index;
  }
  return count > 0 ? count : 0;
}

// Line and blank-line framing: parse(record_text, index) -> unique_ptr<T> (may be null).
// A text that ends before its declared records gives the records it has and
// a kTruncated failure.
template <class T, class Parse>
std::unique_ptr<RecordList<T>> LoadLineRecords(const std::filesystem::path& path, const FrameLayout& layout,
                                               LoadFailure* failure, Parse parse) {
  std::optional<Frame> frame = OpenFrame(path, layout, failure);
  if (!frame) return nullptr;
  auto list = std::make_unique<RecordList<T>>();
  int32_t missing = ForEachRecordText(*frame, layout, [&](std::string_view record, int32_t index) {
    std::unique_ptr<T> r = parse(record, index);
    if (!r) return false;
    list->Append(std::move(r));
    return true;
  });
  ReportMissingRecords(failure, path, frame->count, missing);
  return list;
}

// Token stream framing: parse(cursor, index) -> unique_ptr<T>, null when no token is left.
// Tokens that run out before the declared records give a kTruncated failure.
template <class T, class Parse>
std::unique_ptr<RecordList<T>> LoadTokenRecords(const std::filesystem::path& path, const FrameLayout& layout,
                                                LoadFailure* failure, Parse parse) {
  std::optional<Frame> frame = OpenFrame(path, layout, failure);
  if (!frame) return nullptr;
  auto list = std::make_unique<RecordList<T>>();
  BlankOut(frame->text, '\r');
  BlankOut(frame->text, '\n');
  TokenCursor cursor = TokenCursor::Borrow(std::string_view(frame->text).substr(frame->position));
  int32_t count = frame->count;
  int32_t index = 0;
  while (cursor.HasToken()) {
    if (count <= 0) break;
    --count;
    const char* before = cursor.Current().data();
    if (std::unique_ptr<T> r = parse(cursor, index)) {
      list->Append(std::move(r));
      ++index;
    } else if (cursor.Current().data() == before) {
      return list;  // a parser that reads nothing would never reach the end
    }
  }
  if (!cursor.HasToken()) ReportMissingRecords(failure, path, frame->count, count);
  return list;
}

}  // namespace zce
