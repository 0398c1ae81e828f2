// Flag words as text, shared by the writers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zce {

// Walks a table of rows with .name and .value in order, appending the name of
// each row whose bits are all still present (joined by "|") and removing those
// bits. When nothing matched or bits remain, the whole value is printed as an
// unsigned decimal number instead. Rows whose name does not start with prefix
// are skipped.
template <class Rows>
std::string FlagWordText(uint64_t value, const Rows& rows, std::string_view prefix = {}) {
  std::string text;
  uint64_t rest = value;
  for (const auto& row : rows) {
    const uint64_t bits = row.value;
    if (!prefix.empty() && !std::string_view(row.name).starts_with(prefix)) continue;
    if ((rest & bits) != bits) continue;
    if (!text.empty()) text += '|';
    text += row.name;
    rest &= ~bits;
  }
  if (text.empty() || rest != 0) return std::to_string(value);
  return text;
}

}  // namespace zce
