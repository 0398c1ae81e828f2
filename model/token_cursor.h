// Tokens of a record text, one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "model/codepage.h"
#include "model/numbers.h"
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
  bool AtEnd() const { return cur_begin_ >= Buffer().size(); }
  bool HasToken() const {
    if (cur_begin_ < Buffer().size()) return true;
    if (stream_) NoteRecordRanOut();
    NoteAskedPastEnd();
    return false;
  }
  std::string_view Current() const { return Buffer().substr(cur_begin_, TokenEnd() - cur_begin_); }
  std::string_view Next() {
    if (!HasToken()) return {};
    std::string_view token = Current();
    FindFrom(cur_end_ < Buffer().size() ? cur_end_ + 1 : cur_end_);
    return token;
  }
  // The current token as ReadDecimalInt64 reads it, where HasToken holds.
  // Its digits are read as its end is looked for, and the token after it is
  // left to be read the same way: blocks are millions of numbers, and a
  // call for each costs a third of its reading.
  [[gnu::always_inline]] DecimalRead NextDecimal(int64_t& value) {
    const std::string_view buffer = Buffer();
    const char* const data = buffer.data();
    const size_t size = buffer.size();
    const bool negative = data[cur_begin_] == '-';
    const size_t digits_begin = cur_begin_ + (negative ? 1 : 0);
    size_t end = digits_begin;
    uint64_t sum = 0;
    for (; end < size; ++end) {
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(data[end])) - '0';
      if (digit > 9) break;
      sum = sum * 10 + digit;
    }
    const size_t digits = end - digits_begin;
    DecimalRead read = DecimalRead::kOk;
    if (end < size && data[end] != ' ') {  // more than digits: read whole
      while (end < size && data[end] != ' ') ++end;
      read = ReadDecimalInt64(buffer.substr(cur_begin_, end - cur_begin_), value);
    } else if (digits > 0 && (digits <= 18 || (digits == 19 && data[digits_begin] < '9'))) {
      value = negative ? -static_cast<int64_t>(sum) : static_cast<int64_t>(sum);
    } else {
      read = ReadDecimalInt64(buffer.substr(cur_begin_, end - cur_begin_), value);
    }
    FindBeginFrom(end < size ? end + 1 : end);
    return read;
  }
  // Numbers that do not fit the field are noted for the record being read.
  int32_t NextInteger();
  double NextFloat();
  int64_t NextInt64();
  // From the current token (with the blanks before it) to the end.
  std::string_view RestText() const { return Buffer().substr(rest_); }

  TokenCursor(const TokenCursor& other) { *this = other; }
  TokenCursor(TokenCursor&& other) noexcept { *this = std::move(other); }
  TokenCursor& operator=(const TokenCursor& other) {
    if (this != &other) {
      CopyState(other);
      owned_ = other.owned_;
      ViewOwned();
    }
    return *this;
  }
  TokenCursor& operator=(TokenCursor&& other) noexcept {
    if (this != &other) {
      CopyState(other);
      owned_ = std::move(other.owned_);
      ViewOwned();
      other.owns_ = false;
      other.text_ = {};
    }
    return *this;
  }

 private:
  TokenCursor() = default;
  void CopyState(const TokenCursor& other) {
    text_ = other.text_;
    owns_ = other.owns_;
    stream_ = other.stream_;
    cur_begin_ = other.cur_begin_;
    cur_end_ = other.cur_end_;
    rest_ = other.rest_;
  }
  std::string_view Buffer() const { return text_; }
  // An owned copy moves with the cursor: its view is made again.
  void ViewOwned() {
    if (owns_) text_ = owned_;
  }
  // Tokens are short: plain loops beat a library search call per token.
  void FindFrom(size_t from) {
    FindBeginFrom(from);
    TokenEnd();
  }
  // The token's end is looked for when it is asked for.
  void FindBeginFrom(size_t from) {
    const std::string_view buffer = Buffer();
    rest_ = from;
    size_t begin = from;
    while (begin < buffer.size() && buffer[begin] == ' ') ++begin;
    cur_begin_ = begin;
    cur_end_ = kEndUnknown;
  }
  size_t TokenEnd() const {
    if (cur_end_ == kEndUnknown) {
      const std::string_view buffer = Buffer();
      const char* const data = buffer.data();
      const size_t size = buffer.size();
      size_t end = cur_begin_;
      while (end < size && data[end] != ' ') ++end;
      cur_end_ = end;
    }
    return cur_end_;
  }
  static constexpr size_t kEndUnknown = SIZE_MAX;

  std::string owned_;
  std::string_view text_;  // owned_ or the caller's text
  bool owns_ = false;
  bool stream_ = false;
  size_t cur_begin_ = 0;  // a token starts here unless it is the buffer's end
  mutable size_t cur_end_ = 0;
  size_t rest_ = 0;
};

}  // namespace zce
