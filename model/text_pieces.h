// A module file read in pieces: a window over its text that moves on as the
// records are read, so that a writer holds a piece of its file and the
// record it prints, not the whole text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/frames.h"
#include "model/load_failure.h"
#include "model/loaded.h"
#include "model/record.h"
#include "model/record_notes.h"
#include "model/record_walk.h"
#include "model/token_cursor.h"

namespace zce {

// The text as ReadModuleText gives it (line ends made "\r\n", a zero byte
// failing the file), a piece at a time.
class PieceReader {
 public:
  static constexpr size_t kPieceSize = size_t{1} << 20;

  // ReadModuleText's checks, then the first piece. False with failure set
  // when the file cannot be read.
  bool Open(const std::filesystem::path& path, std::string_view header, LoadFailure& failure,
            size_t piece_size = kPieceSize);
  // The window: what has been read and not dropped.
  std::string_view Text() const { return {data_.data(), size_}; }
  bool AtEnd() const { return left_ == 0; }
  // Drops the text before keep and reads the next piece after what is left.
  // False at the end of the file, or when it failed: then Failure() says why,
  // as ReadModuleText would have.
  bool More(size_t keep);
  bool Failed() const { return failure_.kind != LoadFailure::Kind::kNone; }
  const LoadFailure& Failure() const { return failure_; }
  // Whether the last character of the file other than a blank is a line
  // feed; known at the end.
  bool EndsWithLineBreak() const { return last_nonblank_ == '\n'; }
  // The line the window begins on.
  int32_t FirstLine() const;

 private:
  void Fail(LoadFailure::Kind kind, std::string system_reason = {});
  bool Read(char* into, size_t bytes);
  // Drops the window's text before keep, with room for bytes more after it.
  void Keep(size_t keep, size_t room);
  // Makes the text from `from` on, just read, what NormalizeLineEnds makes.
  void Normalize(size_t from);

  std::ifstream in_;
  std::string file_;
  uint64_t left_ = 0;          // bytes of the file not read yet
  size_t piece_size_ = kPieceSize;
  // The window: the first size_ bytes; the storage is kept from piece to piece.
  std::string data_;
  size_t size_ = 0;
  // The window ends with a '\r' read last, which may begin a "\r\n".
  bool open_cr_ = false;
  int64_t line_feeds_ = 0;       // in the bytes read, as they were
  int64_t text_line_feeds_ = 0;  // in the text made of them
  char last_nonblank_ = 0;
  LoadFailure failure_;
};

// An opened frame whose text is read in pieces: position is the reader's
// window's.
struct PieceFrame {
  PieceReader reader;
  size_t position = 0;
  int32_t count = 0;
  std::string file;
};

// OpenFrame's work on a file read in pieces (line and blank-line framing).
std::optional<PieceFrame> OpenPieceFrame(const std::filesystem::path& path, const FrameLayout& layout,
                                         LoadFailure* failure, size_t piece_size = PieceReader::kPieceSize);

// Reads on until the window from position holds the next record whole, or
// the file's end; position and walk follow the window. False when the file
// failed.
bool HoldRecord(PieceFrame& frame, const FrameLayout& layout, size_t& position, RecordWalk& walk);
// Reads the rest of the file, from position: whether anything but blanks and
// line ends is left. Failed() tells whether the file could be read.
bool RestHasText(PieceFrame& frame, size_t position, RecordWalk& walk);

// ForEachRecordText over a frame read in pieces: the same records, reports
// and result. A file that fails as it is read (a zero byte, a short read)
// replaces whatever was reported by its own failure.
template <class Kept>
bool ForEachRecordPiece(PieceFrame& frame, const FrameLayout& layout, Kept kept, LoadFailure* failure) {
  size_t position = frame.position;
  int32_t count = frame.count;
  int32_t index = 0;
  RecordWalk walk(frame.reader.Text(), frame.file, frame.count, failure);
  walk.FollowWindow([&frame] { return frame.reader.FirstLine(); });
  auto failed = [&] {
    if (failure) *failure = frame.reader.Failure();
    return false;
  };
  bool fields_missing = false;
  for (;;) {
    if (count <= 0) break;
    if (!HoldRecord(frame, layout, position, walk)) return failed();
    const std::string_view text = frame.reader.Text();
    if (position >= text.size()) break;
    --count;
    walk.Begin(position);
    std::string_view record = layout.framing == Framing::kBlankLine ? BlankLineRead(text, position)
                                                                    : MultiLineRead(text, position, layout.lines);
    if (record.empty()) continue;
    const bool last_unbroken = position >= text.size() && frame.reader.AtEnd() && !frame.reader.EndsWithLineBreak();
    if (kept(record, index)) ++index;
    fields_missing = last_unbroken && FieldsRanOut();
    walk.End();
  }
  const bool text_left = RestHasText(frame, position, walk) && count <= 0;
  if (frame.reader.Failed()) return failed();
  if (count <= 0 && !text_left && frame.count > 0 && fields_missing) walk.CutShort();
  walk.Finish(count > 0 ? count : 0, text_left);
  return !walk.FileFailed();
}

// The records of a file, each made by parse: parse(record_text, index) for
// line and blank-line framing, parse(cursor, index) for a token stream, each
// -> unique_ptr<T>, null for no record (in a token stream: no token left). A
// text that ends before its declared records, or goes on after them, gives
// the records it has and a failure in the report; a caller that needs the
// whole file (a writer) checks the report's FileFailed().
template <class T, class Parse>
Loaded<T> LoadRecords(const std::filesystem::path& path, const FrameLayout& layout, const CodePage& code_page,
                      Parse parse) {
  Loaded<T> loaded;
  LoadFailure* failure = &loaded.report;
  auto list = std::make_unique<RecordList<T>>();
  auto keep = [&](std::unique_ptr<T> record) {
    if (!record) return false;
    list->Append(std::move(record));
    return true;
  };
  if constexpr (std::is_invocable_v<Parse&, TokenCursor&, int32_t>) {
    std::optional<Frame> frame = OpenFrame(path, layout, code_page, failure);
    if (!frame) return loaded;
    ForEachTokenRecord(*frame, [&](TokenCursor& cursor, int32_t index) { return keep(parse(cursor, index)); }, failure);
  } else {
    // Records keep nothing of the text: it is read in pieces.
    std::optional<PieceFrame> frame = OpenPieceFrame(path, layout, failure);
    if (!frame) return loaded;
    // A file found unreadable partway gives no list, as one found so at once.
    if (!ForEachRecordPiece(
            *frame, layout, [&](std::string_view record, int32_t index) { return keep(parse(record, index)); },
            failure) &&
        frame->reader.Failed()) {
      return loaded;
    }
  }
  loaded.records = std::move(list);
  return loaded;
}

}  // namespace zce
