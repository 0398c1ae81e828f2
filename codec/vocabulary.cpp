/*
 * Builds the constant tables at compile time by including .def row lists under a locally defined
 * macro, and searches them in both directions. The two operation lookups use hash maps filled on
 * their first call; the other searches by name or value scan the rows in order. Names and texts
 * handed out from these tables are string literals, so they stay valid for the whole run and
 * callers must not free them.
 */
#include "codec/vocabulary.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace zce {
namespace {

// Rows 0-975 are operations, the rest module constants.
constexpr size_t kOperationRows = 976;

// Two row lists share one array, and only their order separates them: operations must come first
// and fill exactly kOperationRows rows. Adding an operation means raising both 976 and the
// asserted 996; raising only the total would make the last operation count as a module constant.
constexpr TextPair kOperations[] = {
#define OPERATION(name, code) {name, code},
#include "codec/tables/operations.def"
#undef OPERATION
#define MODULE_CONSTANT(name, value) {name, value},
#include "codec/tables/module_constants.def"
#undef MODULE_CONSTANT
};
static_assert(std::size(kOperations) == 996);

constexpr FloatRow kTriggerIntervals[] = {
#define INTERVAL(name, value) {name, value},
#include "codec/tables/trigger_intervals.def"
#undef INTERVAL
};
static_assert(std::size(kTriggerIntervals) == 43);

// A skill's number is its position, so inserting a row renumbers those after it. The assertion
// notices a changed count but not two swapped rows.
constexpr const char* kSkillNames[] = {
#define SKILL(name) name,
#include "codec/tables/skills.def"
#undef SKILL
};
static_assert(std::size(kSkillNames) == 42);

constexpr ConstRow kRegisters[] = {
#define REGISTER(name, value) {name, value},
#include "codec/tables/registers.def"
#undef REGISTER
};
static_assert(std::size(kRegisters) == 66);

constexpr ConstRow kStringRegisters[] = {
#define STRING_REGISTER(name, value) {name, value},
#include "codec/tables/string_registers.def"
#undef STRING_REGISTER
};
static_assert(std::size(kStringRegisters) == 68);

constexpr ConstRow kPositionRegisters[] = {
#define POSITION_REGISTER(name, value) {name, value},
#include "codec/tables/position_registers.def"
#undef POSITION_REGISTER
};
static_assert(std::size(kPositionRegisters) == 65);

constexpr ConstRow kKeyCodes[] = {
#define KEY_CODE(name, value) {name, value},
#include "codec/tables/key_codes.def"
#undef KEY_CODE
};
static_assert(std::size(kKeyCodes) == 124);

constexpr ConstRow kGameKeys[] = {
#define GAME_KEY(name, value) {name, value},
#include "codec/tables/game_keys.def"
#undef GAME_KEY
};
static_assert(std::size(kGameKeys) == 55);

constexpr ConstRow kAttributes[] = {
#define ATTRIBUTE(name, value) {name, value},
#include "codec/tables/attributes.def"
#undef ATTRIBUTE
};
static_assert(std::size(kAttributes) == 4);

constexpr ConstRow kProficiencies[] = {
#define PROFICIENCY(name, value) {name, value},
#include "codec/tables/proficiencies.def"
#undef PROFICIENCY
};
static_assert(std::size(kProficiencies) == 7);

constexpr ConstRow kItemTypes[] = {
#define ITEM_TYPE(name, value) {name, value},
#include "codec/tables/item_types.def"
#undef ITEM_TYPE
};
static_assert(std::size(kItemTypes) == 20);

// The 64-bit tables hold bit patterns: values go through unsigned arithmetic
// so that 2^63 and -2^63 can be written as plain decimal literals.
#define ZCE_BITS(value) static_cast<int64_t>(value##ULL)

// ZCE_BITS pastes ULL onto the last token, so a value must end in a bare integer literal, not a
// parenthesis. For -5, the minus wraps 5ULL to 2^64 - 5 and the cast gives -5 again;
// 9223372036854775808 becomes the lowest int64_t, with only the top bit set.
constexpr ConstRow kItemConstants[] = {
#define ITEM_CONSTANT(name, value) {name, ZCE_BITS(value)},
#include "codec/tables/item_constants.def"
#undef ITEM_CONSTANT
};
static_assert(std::size(kItemConstants) == 182);

constexpr ConstRow kConstantNames[] = {
#define CONSTANT_NAME(name, value) {name, ZCE_BITS(value)},
#include "codec/tables/constant_names.def"
#undef CONSTANT_NAME
};
static_assert(std::size(kConstantNames) == 1590);

#undef ZCE_BITS

std::span<const TextPair> ModuleConstantRows() {
  return std::span<const TextPair>(kOperations).subspan(kOperationRows);
}

}  // namespace

std::span<const TextPair> OperationTable() { return kOperations; }
std::span<const TextPair> OperationRows() { return std::span<const TextPair>(kOperations).first(kOperationRows); }
std::span<const FloatRow> TriggerIntervalTable() { return kTriggerIntervals; }
std::span<const char* const> SkillNameTable() { return kSkillNames; }
std::span<const ConstRow> RegisterTable() { return kRegisters; }
std::span<const ConstRow> StringRegisterTable() { return kStringRegisters; }
std::span<const ConstRow> PositionRegisterTable() { return kPositionRegisters; }
std::span<const ConstRow> KeyCodeTable() { return kKeyCodes; }
std::span<const ConstRow> GameKeyTable() { return kGameKeys; }
std::span<const ConstRow> AttributeTable() { return kAttributes; }
std::span<const ConstRow> ProficiencyTable() { return kProficiencies; }
std::span<const ConstRow> ItemTypeTable() { return kItemTypes; }
std::span<const ConstRow> ItemConstantTable() { return kItemConstants; }
std::span<const ConstRow> ConstantNameTable() { return kConstantNames; }

const char* FindOperationName(uint32_t code) {
  // Every value text is the plain decimal form of a 32-bit code, so keying by
  // the parsed number gives the same answer as comparing texts.
  static const std::unordered_map<uint32_t, const char*> by_code = [] {
    std::unordered_map<uint32_t, const char*> map;
    for (const TextPair& row : OperationRows()) {
      uint32_t value = 0;
      const char* end = row.value + std::strlen(row.value);
      // The ptr test demands that the whole text is digits, and ec catches a number above 32 bits;
      // a row failing either is left out of the map and its code is then not found.
      auto [ptr, ec] = std::from_chars(row.value, end, value);
      if (ec == std::errc() && ptr == end) map.emplace(value, row.name);  // first row wins
    }
    return map;
  }();
  auto it = by_code.find(code);
  return it == by_code.end() ? nullptr : it->second;
}

// The keys are views into the table's literals, which outlive the static map, so no name is
// copied. When a name occurs twice, emplace keeps the earlier row.
const char* FindOperationCode(std::string_view name) {
  static const std::unordered_map<std::string_view, const char*> by_name = [] {
    std::unordered_map<std::string_view, const char*> map;
    for (const TextPair& row : OperationRows()) map.emplace(row.name, row.value);
    return map;
  }();
  auto it = by_name.find(name);
  return it == by_name.end() ? nullptr : it->second;
}

const char* FindModuleConstant(std::string_view name) {
  for (const TextPair& row : ModuleConstantRows()) {
    if (name == row.name) return row.value;
  }
  return nullptr;
}

// A miss is an empty optional, not a special number, so an interval of 0 or below can still be
// told from an unknown name.
std::optional<float> FindIntervalByName(std::string_view name) {
  for (const FloatRow& row : kTriggerIntervals) {
    if (name == row.name) return row.value;
  }
  return std::nullopt;
}

// Compares floats exactly, with no tolerance. A value parsed from the same decimal text matches,
// while one that arithmetic has moved by a single bit gives nullptr, and so does NaN.
const char* FindIntervalName(float value) {
  for (const FloatRow& row : kTriggerIntervals) {
    if (row.value == value) return row.name;
  }
  return nullptr;
}

// The 64-bit parameter lets an unsigned 32-bit index arrive unchanged: 4294967295 stays large and
// fails the upper bound instead of turning into -1.
const char* SkillName(int64_t number) {
  if (number < 0 || number >= static_cast<int64_t>(std::size(kSkillNames))) return nullptr;
  return kSkillNames[number];
}

int FindSkillNumber(std::string_view name) {
  for (size_t i = 0; i < std::size(kSkillNames); ++i) {
    if (name == kSkillNames[i]) return static_cast<int>(i);
  }
  return -1;
}

// Where several rows share a value, their order in the table decides which name is given. The
// result points into the caller's table and is valid only as long as that is.
const ConstRow* FindConstByValue(std::span<const ConstRow> table, int64_t value) {
  for (const ConstRow& row : table) {
    if (row.value == value) return &row;
  }
  return nullptr;
}

const ConstRow* FindConstByName(std::span<const ConstRow> table, std::string_view name) {
  for (const ConstRow& row : table) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

std::vector<ConstRow> RowsWithPrefix(std::span<const ConstRow> table, std::initializer_list<std::string_view> prefixes) {
  std::vector<ConstRow> rows;
  for (const ConstRow& row : table) {
    for (std::string_view prefix : prefixes) {
      if (std::string_view(row.name).starts_with(prefix)) {
        rows.push_back(row);
        // Stops after the first matching prefix, so a row that fits two of them, such as ab_ and
        // ab_c, is added once.
        break;
      }
    }
  }
  return rows;
}

}  // namespace zce
