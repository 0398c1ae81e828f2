// Texts as a generated file or a reason shows them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/codepage.h"

namespace zce {

// The token as a reason quotes it: bytes outside printable ASCII as \xNN.
std::string ShownToken(std::string_view token, size_t most = 64);
std::string DisplayText(std::string_view token, const CodePage& code_page);
std::string_view StripPrefix(std::string_view identifier);

}  // namespace zce
