// Constant vocabulary: operations, trigger intervals, skills and header constants.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zce {

struct TextPair {
  const char* name;
  const char* value;
};

struct FloatRow {
  const char* name;
  float value;
};

struct ConstRow {
  const char* name;
  int64_t value;
};

// Whole tables, in their fixed row order.
std::span<const TextPair> OperationTable();         // 996 rows; 0-975 operations, 976-995 module constants
std::span<const TextPair> OperationRows();          // rows 0-975
std::span<const FloatRow> TriggerIntervalTable();   // 43
std::span<const char* const> SkillNameTable();      // 42, position = skill number
std::span<const ConstRow> RegisterTable();          // 66
std::span<const ConstRow> StringRegisterTable();    // 68
std::span<const ConstRow> PositionRegisterTable();  // 65
std::span<const ConstRow> KeyCodeTable();           // 124
std::span<const ConstRow> GameKeyTable();           // 55
std::span<const ConstRow> AttributeTable();         // 4
std::span<const ConstRow> ProficiencyTable();       // 7
std::span<const ConstRow> ItemTypeTable();          // 20
std::span<const ConstRow> ItemConstantTable();      // 182
std::span<const ConstRow> ConstantNameTable();      // 1590

// Searches. Every result equals a linear scan from row 0 where the first
// exact, case-sensitive match wins; hot searches may use a prebuilt map.

// Operation rows 0-975: name of the first row whose value text is the decimal text of code.
const char* FindOperationName(uint32_t code);
// Operation rows 0-975: value text (decimal code) of the first row with that name.
const char* FindOperationCode(std::string_view name);
// Operation rows 976-995: value text (a quoted identifier) of the module constant.
const char* FindModuleConstant(std::string_view name);

std::optional<float> FindIntervalByName(std::string_view name);
const char* FindIntervalName(float value);

// nullptr outside 0..41.
const char* SkillName(int64_t number);
// -1 when no skill has that name.
int FindSkillNumber(std::string_view name);

const ConstRow* FindConstByValue(std::span<const ConstRow> table, int64_t value);
// The rows of table whose name starts with one of prefixes, in table order.
std::vector<ConstRow> RowsWithPrefix(std::span<const ConstRow> table, std::initializer_list<std::string_view> prefixes);
const ConstRow* FindConstByName(std::span<const ConstRow> table, std::string_view name);

}  // namespace zce
