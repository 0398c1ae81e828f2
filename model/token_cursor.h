// Tokens of a record text, one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/codepage.h"
#include "model/record_notes.h"

namespace zce {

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

}  // namespace zce
