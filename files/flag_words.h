// Flag words as text, shared by the writers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/text_out.h"

namespace zce {

// Walks rows (with .name and .value) in order, appending the name of each row
// that keep(row) accepts and whose bits are all still in rest (joined by
// "|"), and clearing those bits.
template <class Rows, class Keep>
void AppendFlagNames(std::string& text, uint64_t& rest, const Rows& rows, Keep keep) {
  for (const auto& row : rows) {
    if (!keep(row)) continue;
    const uint64_t bits = static_cast<uint64_t>(row.value);
    if ((rest & bits) != bits) continue;
    if (!text.empty()) text += '|';
    text += row.name;
    rest &= ~bits;
  }
}

// Rows whose value fits a 32-bit flag word.
inline constexpr auto kFits32 = [](const auto& row) { return (static_cast<uint64_t>(row.value) >> 32) == 0; };

// The names of value's bits as AppendFlagNames takes them, rows whose name
// does not start with prefix skipped. When nothing matched or bits remain,
// the whole value as an unsigned decimal number instead.
template <class Rows>
std::string FlagWordText(uint64_t value, const Rows& rows, std::string_view prefix = {}) {
  std::string text;
  uint64_t rest = value;
  AppendFlagNames(text, rest, rows, [&](const auto& row) {
    return prefix.empty() || std::string_view(row.name).starts_with(prefix);
  });
  if (text.empty() || rest != 0) return DecimalText(value);
  return text;
}

}  // namespace zce
