// The window's side of a conversion: the Text_Code layout.
#pragma once

#include <string>
#include <string_view>

namespace zce {

// Text_Code with one operation per line: every line is an opcode, its
// parameter count and its parameters, each followed by one space, so that
// removing the line breaks gives the text back. Text that does not read as
// operations stays on its line.
std::string OperationsPerLine(std::string_view page_text);

}  // namespace zce
