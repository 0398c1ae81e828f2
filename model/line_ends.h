// Line ends made alike, and characters blanked out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/codepage.h"

namespace zce {

// The functions that step over double-byte characters take the code page
// the module is read with.

// Replaces every occurrence of c by a blank; returns the count. Steps over
// double-byte characters.
size_t BlankOut(std::string& text, char c, const CodePage& code_page);
void LoneCrToLf(std::string& text, const CodePage& code_page);
// Turns bare "\n" and bare "\r" into "\r\n".
void NormalizeLineEnds(std::string& text);
// Appends text to out so turned.
void AppendWithLineEnds(std::string& out, std::string_view text);

}  // namespace zce
