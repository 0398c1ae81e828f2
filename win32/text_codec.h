// Module bytes ("\r\n" line ends, the module's code page) <-> the window's
// UTF-16 text ("\n" line ends), through the Windows API.
#pragma once

#include <string>
#include <string_view>

#include "model/codepage.h"

namespace zce::win32 {

// A byte the code page cannot decode, or a sequence that would not encode
// back to itself, is shown as a private-use code point (this base plus the
// byte value), which always encodes back to the byte: every byte string
// survives the window. The same range as the Qt window's.
inline constexpr wchar_t kRawByteBase = 0xEF00;

std::wstring ModuleToWide(std::string_view bytes, const CodePage& code_page);
// A character without a form in the code page becomes '?'.
std::string WideToModule(std::wstring_view text, const CodePage& code_page);

// The same with line ends: "\r\n" <-> "\n".
std::wstring ModuleToPageText(std::string_view bytes, const CodePage& code_page);
std::string PageTextToModule(std::wstring_view text, const CodePage& code_page);

}  // namespace zce::win32
