// Words a typing slip apart, for "did you mean" hints.
#pragma once

#include <string_view>

namespace zce {

// Whether a and b differ by one letter added, dropped or changed, or by two
// neighbouring letters swapped.
bool OneEditApart(std::string_view a, std::string_view b);

}  // namespace zce
