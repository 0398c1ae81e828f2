// The window's Unicode text <-> the module's 8-bit code page (iconv).
#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

#include "model/codepage.h"

namespace zce {

// A byte the code page cannot decode, or a sequence that would not encode
// back to itself, is shown as these private-use code points (base plus the
// byte value), which always encode back to the byte: every byte string
// survives a round trip through the window. The range is clear of the
// private-use characters of GBK, BIG5, CP932 and CP949.
inline constexpr char16_t kRawByteBase = 0xEF00;
// What a character without a form in the code page becomes.
inline constexpr char kUnmappableChar = '?';

// True when iconv can convert between name and Unicode.
bool IsKnownCodePage(const std::string& name);

// ConverterName (the iconv name used for a code page) is in model/codepage.h.

QString ModuleToUnicode(std::string_view bytes, const std::string& code_page);
std::string UnicodeToModule(QStringView text, const std::string& code_page);

// Page text as the window holds it ("\n" line ends) <-> module text
// ("\r\n" line ends), through the code page given.
std::string PageTextToModule(const QString& page_text, const std::string& code_page);
QString ModuleToPageText(std::string_view module_text, const std::string& code_page);

}  // namespace zce
