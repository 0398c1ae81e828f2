/*
 * Cuts a module text into its head and its records. OpenFrame loads the text and hands it to
 * ReadFrameHead, which steps over a first line where the layout calls for it, gets the count from
 * ReadRecordCount and leaves the position where the records begin. The line and blank-line readers
 * carry on from such a position and move it past what they return. Positions are offsets, so they
 * stay good when the Frame that owns the text is moved.
 */
#include "model/frames.h"

#include <algorithm>

#include "model/display_text.h"
#include "model/line_ends.h"
#include "model/module_text.h"
#include "model/numbers.h"
#include "model/platform.h"

namespace zce {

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
  // A start on the "\n" of a "\r\n" puts end one byte before it; without the clamp the length
  // below would wrap round.
  if (end < start) end = start;
  return text.substr(start, end - start);
}

std::string_view BlankLineRead(std::string_view text, size_t& position) {
  size_t start = position;
  // The match begins at the "\n" that ends the record's last line, so the "\r" before it stays in
  // the view: "a\r\n\r\nb" gives "a\r".
  size_t b = start < text.size() ? text.find("\n\r\n", start) : std::string_view::npos;
  if (b == std::string_view::npos) {
    position = text.size();
    return start < text.size() ? text.substr(start) : std::string_view();
  }
  size_t next = b + 3;
  while (next < text.size() && (text[next] == ' ' || text[next] == '\r' || text[next] == '\n')) ++next;
  // When nothing but blanks and line breaks follows, position stops right after the blank line and
  // leaves them unread.
  position = next < text.size() ? next : b + 3;
  return text.substr(start, b - start);
}

int32_t ReadRecordCount(std::string_view text, size_t position, std::string& why) {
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
  // A number too long even for 64 bits becomes INT64_MAX, which the range check turns away just
  // like 3000000000.
  const int64_t wide = FitsInt64(number) ? ParseInt64(number) : INT64_MAX;
  if (wide > INT32_MAX || wide < INT32_MIN) {
    why = "has a record count that does not fit (" + std::string(number) + ")";
    return 0;
  }
  int32_t count = static_cast<int32_t>(wide);
  // A negative count is returned as well as reported, so callers have to test why, not the count.
  if (count < 0) why = "declares a negative record count (" + std::to_string(count) + ")";
  return count;
}

std::string ReadFrameHead(std::string_view view, const FrameLayout& layout, size_t& pos, int32_t& count) {
  std::string why;
  if (!layout.header.empty() || layout.skip_first_line) {
    // Only a count line that says 0 declares no records: a text that ends
    // with its first line is cut.
    if (NextLine(view, pos) && HasTextLeft(view, pos)) {
      count = ReadRecordCount(view, pos, why);
      NextLine(view, pos);
    } else {
      why = layout.header.empty() ? "ends after its first line, before its record count"
                                  : "ends after its header line, before its record count";
    }
  } else if (!HasTextLeft(view, 0)) {
    why = "has no record count";
  } else {
    // The count is read at offset 0 while NextLine moves pos, so pos has to come in as 0.
    count = ReadRecordCount(view, 0, why);
    NextLine(view, pos);
  }
  return why;
}

std::optional<Frame> OpenFrame(const std::filesystem::path& path, const FrameLayout& layout, const CodePage& code_page,
                               LoadFailure* failure) {
  std::optional<std::string> text = ReadModuleText(path, failure, layout.header);
  if (!text) return std::nullopt;
  Frame frame;
  frame.text = std::move(*text);
  frame.file = PathToUtf8(path.filename());
  // Only the address is kept: the code page has to outlive the frame.
  frame.code_page = &code_page;
  if (layout.lone_cr_to_lf) LoneCrToLf(frame.text, code_page);
  if (layout.count_lines == 0) {
    if (failure) *failure = LoadFailure{};
    return frame;
  }
  std::string why = ReadFrameHead(frame.text, layout, frame.position, frame.count);
  if (!why.empty()) {
    ReportBadCount(failure, frame.file, std::move(why));
    return std::nullopt;
  }
  if (failure) *failure = LoadFailure{};
  return frame;
}

bool EndsWithLineBreak(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last != std::string_view::npos && text[last] == '\n';
}

bool HasTextLeft(std::string_view text, size_t position) {
  return position < text.size() && text.find_first_not_of(" \r\n\t", position) != std::string_view::npos;
}

}  // namespace zce
