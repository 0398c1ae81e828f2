// Walks of a loader frame's records, and the problems each ran into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/frames.h"
#include "model/line_ends.h"
#include "model/load_failure.h"
#include "model/record_notes.h"
#include "model/token_cursor.h"

namespace zce {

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
