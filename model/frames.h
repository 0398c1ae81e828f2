// The loader frame: a module file's header, count line and record framing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/codepage.h"
#include "model/load_failure.h"

namespace zce {

// Line framing. Positions are byte offsets into text.
bool NextLine(std::string_view text, size_t& position);
std::string_view MultiLineRead(std::string_view text, size_t& position, int lines);
std::string_view BlankLineRead(std::string_view text, size_t& position);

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

bool EndsWithLineBreak(std::string_view text);
bool HasTextLeft(std::string_view text, size_t position);

}  // namespace zce
