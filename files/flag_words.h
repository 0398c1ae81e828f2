// Flag words as text, shared by the writers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/module_system.h"
#include "model/text_out.h"

namespace zce {

// Whether a flag name may be printed for value: always with the built-in
// tables; with the user's module-system folder only when the folder defines
// the name with that value, as a name it lacks would not compile there.
inline bool FlagNameDefined(const ModuleSystemNames* names, std::string_view name, uint64_t value) {
  return !names || names->Defines(name, static_cast<int64_t>(value));
}

// name when FlagNameDefined accepts it, else value as a decimal number.
inline std::string FlagNameOrNumber(const ModuleSystemNames* names, std::string_view name, uint64_t value) {
  return FlagNameDefined(names, name, value) ? std::string(name) : DecimalText(value);
}

// Appends bits as a decimal number joined with "|" (nothing when bits is 0).
inline void AppendFlagNumber(std::string& text, uint64_t bits) {
  if (bits == 0) return;
  if (!text.empty()) text += '|';
  text += DecimalText(bits);
}

// name (as FlagNameOrNumber gives it) when flags holds bit, then the other
// bits as a number; "0" when flags is 0.
inline std::string OneFlagText(uint64_t flags, const ModuleSystemNames* names, std::string_view name, uint64_t bit) {
  std::string text;
  if (flags & bit) text = FlagNameOrNumber(names, name, bit);
  AppendFlagNumber(text, flags & ~bit);
  return text.empty() ? "0" : text;
}

// Walks rows (with .name and .value) in order, appending the name of each row
// that keep(row) accepts and whose bits are all still in rest (joined by
// "|"), and clearing those bits.
// With names, a row the folder does not define is skipped: its bits stay in
// rest, and are returned (writers that drop what is left print them).
template <class Rows, class Keep>
uint64_t AppendFlagNames(std::string& text, uint64_t& rest, const Rows& rows, Keep keep,
                         const ModuleSystemNames* names = nullptr) {
  uint64_t lacking = 0;
  for (const auto& row : rows) {
    if (!keep(row)) continue;
    const uint64_t bits = static_cast<uint64_t>(row.value);
    if ((rest & bits) != bits) continue;
    if (!FlagNameDefined(names, row.name, bits)) {
      lacking |= bits;
      continue;
    }
    if (!text.empty()) text += '|';
    text += row.name;
    rest &= ~bits;
  }
  return lacking & rest;
}

// Rows whose value fits a 32-bit flag word.
inline constexpr auto kFits32 = [](const auto& row) { return (static_cast<uint64_t>(row.value) >> 32) == 0; };

// The names of value's bits as AppendFlagNames takes them, rows whose name
// does not start with prefix skipped. When nothing matched or bits remain,
// the whole value as an unsigned decimal number instead.
template <class Rows>
std::string FlagWordText(uint64_t value, const Rows& rows, std::string_view prefix = {},
                         const ModuleSystemNames* names = nullptr) {
  std::string text;
  uint64_t rest = value;
  AppendFlagNames(
      text, rest, rows,
      [&](const auto& row) { return prefix.empty() || std::string_view(row.name).starts_with(prefix); }, names);
  if (text.empty() || rest != 0) return DecimalText(value);
  return text;
}

}  // namespace zce
