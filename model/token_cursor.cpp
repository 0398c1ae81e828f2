/*
 * Builds cursors over a text and reads numbers from them. A factory sets the view first and then
 * looks for the first token, because that search runs over the view. The number readers take their
 * token through Next, so reading past the end is noted by HasToken and yields an empty token.
 */
#include "model/token_cursor.h"

#include "model/line_ends.h"
#include "model/numbers.h"

namespace zce {

TokenCursor TokenCursor::Open(std::string_view text) {
  TokenCursor cursor;
  cursor.owned_.assign(text);
  // Set before ViewOwned, which leaves the view alone unless the cursor owns its text.
  cursor.owns_ = true;
  cursor.ViewOwned();
  cursor.FindFrom(0);
  return cursor;
}

TokenCursor TokenCursor::Borrow(std::string_view text) {
  TokenCursor cursor;
  cursor.text_ = text;
  cursor.owns_ = false;
  cursor.FindFrom(0);
  return cursor;
}

TokenCursor TokenCursor::BorrowStream(std::string_view text) {
  TokenCursor cursor = Borrow(text);
  // Can follow the first search, which notes nothing: the flag matters once HasToken is asked past
  // the end.
  cursor.stream_ = true;
  return cursor;
}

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
  cursor.ViewOwned();
  cursor.FindFrom(0);
  return cursor;
}

int32_t TokenCursor::NextInteger() { return ReadInteger(Next()); }

int64_t TokenCursor::NextInt64() {
  std::string_view token = Next();
  int64_t value = 0;
  // A decimal number that fits: nothing to note.
  if (ReadDecimalInt64(token, value) == DecimalRead::kOk) return value;
  // Any other token is gone over again, first for the notes and then for its value.
  CheckInteger(token);
  if (!FitsInt64(token)) Notes().unfit_number.assign(token);
  return ParseInt64(token);
}

double TokenCursor::NextFloat() {
  std::string_view token = Next();
  double value = 0.0;
  // A float as compilers write it: nothing to note.
  if (ReadShortDecimalFloat(token, value)) return value;
  CheckFloat(token);
  return DoubleRule(token);
}

}  // namespace zce
