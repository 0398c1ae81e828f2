// The window's side of a conversion: its outcome, and the Text_Code layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zce {

// The line of a conversion's error text ("Error found on line N: ..."), or
// nothing when the text is a result.
std::optional<int> ConversionErrorLine(std::string_view converted);

// Text_Code with one operation per line: every line is an opcode, its
// parameter count and its parameters, each followed by one space, so that
// removing the line breaks gives the text back. Text that does not read as
// operations stays on its line.
std::string OperationsPerLine(std::string_view page_text);

// Line breaks as blanks: the operation lines as one block again.
std::string JoinOperationLines(std::string_view text);

}  // namespace zce
