/*
 * Replaces a plain number operand with a readable name, chosen by the operation's name and the
 * parameter's index. The work has two steps: a ParameterRule is picked from the name and index
 * alone, then AppendNamedNumber turns the number into text under that rule, appending to the
 * caller's string. NameParameter runs both steps for one operand, while ParameterRulesFor picks
 * the rules of a whole operation at once. Under several rules, a user's module-system names limit
 * the result to names that folder defines with the same value, and the digits are kept otherwise.
 * Lookup maps are built on first use and not changed afterwards.
 */
#include "codec/naming.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "codec/module_system.h"
#include "codec/vocabulary.h"
#include "model/numbers.h"

namespace zce {
namespace {

bool Contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// Position parameters as bits: bit i set means parameter i holds a position register.
constexpr uint32_t kAllParameters = 0xFFFFFFFFu;

struct PositionOperation {
  std::string_view name;
  uint32_t parameters;
};

constexpr PositionOperation kPositionOperations[] = {
#define POSITION_OPERATION(name, parameters) {name, parameters},
#include "tables/position_operations.def"
#undef POSITION_OPERATION
};
// A row added to or removed from the .def file needs this count changed with it.
static_assert(std::size(kPositionOperations) == 86);

// The position parameters of the operation with this name; 0 for none.
uint32_t PositionBits(std::string_view name) {
  static const std::unordered_map<std::string_view, uint32_t> by_name = [] {
    std::unordered_map<std::string_view, uint32_t> map;
    for (const PositionOperation& op : kPositionOperations) map.emplace(op.name, op.parameters);
    return map;
  }();
  auto it = by_name.find(name);
  return it == by_name.end() ? 0 : it->second;
}

// bits: PositionBits(name), looked up once for all of an operation's parameters.
bool IsPositionParameter(std::string_view name, int32_t index, uint32_t bits) {
  // Must come before the shift below, which is undefined for a negative count.
  if (index < 0) return false;
  if (bits == kAllParameters) return true;
  // A mask of 5 (binary 101) marks parameters 0 and 2. From index 32 on there is no bit to test,
  // so only kAllParameters covers such parameters.
  if (index < 32 && (bits >> index) & 1u) return true;
  // A containment test, so it also catches the name with a prefix in front, which the whole-name
  // lookup behind bits would miss.
  return index == 1 && Contains(name, "position_get_rotation_around");
}

// A whole-name or containment test of the operation's name, at one parameter index.
struct NameTest {
  ParameterRule rule;
  std::string_view text;
  int32_t index;
  bool contains;
};

// Row order matters: among the rows for one index, the first that matches decides.
constexpr NameTest kNameTests[] = {
#define NAME_TEST(rule, text, index, contains) {ParameterRule::rule, text, index, contains},
#include "tables/parameter_name_tests.def"
#undef NAME_TEST
};
static_assert(std::size(kNameTests) == 35);

// Slot rules in ParameterRule order from kTroopSlot.
const std::array<std::array<std::string_view, 4>, SlotNames::kRules> kSlotPrefixes = {{
    {"slot_troop_", "slot_lady_", "slot_lord_"},
    {"slot_party_", "slot_town_", "slot_center_", "slot_village_"},
    {"slot_item_"},
    {"slot_agent_"},
    {"slot_faction_"},
    {"slot_party_template_"},
}};

// The user's names carry their own, built with them; the built-in table's
// are built once.
const char* FindSlotName(int slot_rule, int64_t value, const ModuleSystemNames* user) {
  // With user names there is no fallback to the built-in slots: a slot those names lack stays a
  // number.
  if (user) return user->Slots().Find(slot_rule, value);
  static const SlotNames built_in(ConstantNameTable());
  return built_in.Find(slot_rule, value);
}

// The row's name, unless the user's folder is given and lacks it with that value.
const char* DefinedName(const ConstRow* row, const ModuleSystemNames* names) {
  if (!row || (names && !names->Defines(row->name, row->value))) return nullptr;
  return row->name;
}

// prefix + number when the folder defines that name with the number's value
// and table (the parser's) reads it back to the same value.
void AppendDefinedRegister(std::string& out, std::string_view prefix, std::string_view number_text,
                           std::span<const ConstRow> table, const ModuleSystemNames* names) {
  std::string name(prefix);
  name += number_text;
  const int64_t value = ParseInt64(number_text);
  const ConstRow* row = FindConstByName(table, name);
  // Without user names this rule prints the digits. With them, "5" under prefix "s" becomes s5
  // only if both the parser's table and the folder give s5 the value 5.
  if (names && row && row->value == value && names->Defines(name, value)) {
    out += name;
  } else {
    out += number_text;
  }
}

void AppendUnlessNull(std::string& out, const char* name, std::string_view number_text) {
  if (name) {
    out += name;
  } else {
    out += number_text;
  }
}

}  // namespace

// Needs two passes: a later row can make an earlier name ambiguous, so all conflicts must be known
// before any name is entered. A name given as 5 and then 7 is left out for both values; one
// repeated with the same value stays.
SlotNames::SlotNames(std::span<const ConstRow> rows) {
  std::unordered_map<std::string_view, int64_t> first_value;
  std::unordered_set<std::string_view> ambiguous;
  for (const ConstRow& row : rows) {
    auto [it, added] = first_value.emplace(row.name, row.value);
    if (!added && it->second != row.value) ambiguous.insert(row.name);
  }
  for (const ConstRow& row : rows) {
    std::string_view name = row.name;
    if (ambiguous.contains(name)) continue;
    for (int r = 0; r < kRules; ++r) {
      for (std::string_view prefix : kSlotPrefixes[static_cast<size_t>(r)]) {
        // Rules with fewer than four prefixes leave empty entries in the array, and every name
        // starts with the empty string, so these must be skipped.
        if (!prefix.empty() && name.starts_with(prefix)) {
          // Only the pointer is stored, so the rows' name text must outlive this object. The break
          // leaves just the prefix loop: a slot_party_template_ name also starts with slot_party_
          // and is entered under both rules.
          maps_[static_cast<size_t>(r)].emplace(row.value, row.name);  // keeps the first row
          break;
        }
      }
    }
  }
}

const char* SlotNames::Find(int slot_rule, int64_t value) const {
  // The index is not checked: slot_rule must be from 0 to kRules - 1.
  const auto& map = maps_[static_cast<size_t>(slot_rule)];
  auto it = map.find(value);
  return it == map.end() ? nullptr : it->second;
}

namespace {
ParameterRule RuleFor(std::string_view name, int32_t index, uint32_t position_bits) {
  // Final for str_ names: their other parameters get no rule, even if a later test would match.
  if (name.starts_with("str_")) return index == 0 ? ParameterRule::kStringRegister : ParameterRule::kNone;
  // Must precede the plain key test, since "game_key_is_down" contains "key_is_down".
  if (index == 0 && (Contains(name, "game_key_is_down") || Contains(name, "game_key_clicked"))) {
    return ParameterRule::kGameKey;
  }
  if (index == 0 && (Contains(name, "key_is_down") || Contains(name, "key_clicked") || Contains(name, "omit_key_once"))) {
    return ParameterRule::kKey;
  }
  for (const NameTest& test : kNameTests) {
    if (test.index != index) continue;
    if (test.contains ? Contains(name, test.text) : name == test.text) return test.rule;
  }
  // Tried last, so a matching name test wins over the position table.
  if (IsPositionParameter(name, index, position_bits)) return ParameterRule::kPosition;
  return ParameterRule::kNone;
}
}  // namespace

ParameterRule ParameterRuleFor(std::string_view name, int32_t index) { return RuleFor(name, index, PositionBits(name)); }

// Must give the same rules as calling ParameterRuleFor for each index, so a change to the order in
// RuleFor has to be repeated here.
void ParameterRulesFor(std::string_view name, std::span<ParameterRule> rules) {
  const uint32_t position_bits = PositionBits(name);
  // The decided mask below has 64 bits, so longer spans go one by one, as do str_ names, which
  // must not reach the name tests.
  if (rules.size() > 64 || name.starts_with("str_")) {
    for (size_t i = 0; i < rules.size(); ++i) rules[i] = RuleFor(name, static_cast<int32_t>(i), position_bits);
    return;
  }
  std::fill(rules.begin(), rules.end(), ParameterRule::kNone);
  if (rules.empty()) return;
  // The first parameter has rules of its own; each other one takes the first
  // test of its index that applies, the tests gone through once for all.
  rules[0] = RuleFor(name, 0, position_bits);
  // Bit i set means parameter i has its rule; parameter 0 starts out settled.
  uint64_t decided = 1;
  for (const NameTest& test : kNameTests) {
    // The bounds tests come first, which also keeps the shift below 64.
    if (test.index <= 0 || static_cast<size_t>(test.index) >= rules.size() || (decided >> test.index) & 1u) continue;
    if (test.contains ? Contains(name, test.text) : name == test.text) {
      rules[static_cast<size_t>(test.index)] = test.rule;
      decided |= uint64_t{1} << test.index;
    }
  }
  for (size_t i = 1; i < rules.size(); ++i) {
    if (!((decided >> i) & 1u) && IsPositionParameter(name, static_cast<int32_t>(i), position_bits)) {
      rules[i] = ParameterRule::kPosition;
    }
  }
}

void AppendNamedNumber(std::string& out, ParameterRule rule, std::string_view text, const ModuleSystemNames* names) {
  switch (rule) {
    case ParameterRule::kNone:
      out += text;
      return;
    case ParameterRule::kStringRegister:
      out += 's';
      out += text;
      return;
    case ParameterRule::kGameKey:
    case ParameterRule::kKey: {
      const ConstRow* row = FindConstByValue(rule == ParameterRule::kKey ? KeyCodeTable() : GameKeyTable(),
                                             static_cast<int64_t>(IntegerRule(text)));
      AppendUnlessNull(out, DefinedName(row, names), text);
      return;
    }
    case ParameterRule::kSkill:
      AppendUnlessNull(out, SkillName(IntegerRule(text)), text);
      return;
    case ParameterRule::kProficiency:
    case ParameterRule::kAttribute: {
      std::span<const ConstRow> table = rule == ParameterRule::kProficiency ? ProficiencyTable() : AttributeTable();
      int32_t number = IntegerRule(text);
      // The number is used as a row index here, not searched for as a value, so it must be checked
      // against the table's size.
      bool in_range = number >= 0 && static_cast<size_t>(number) < table.size();
      AppendUnlessNull(out, DefinedName(in_range ? &table[static_cast<size_t>(number)] : nullptr, names), text);
      return;
    }
    case ParameterRule::kColour: {
      // Keeps the low 32 bits, so -1 prints as 0xFFFFFFFF. There is no zero padding: 255 gives
      // 0xFF.
      uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(ParseInt64(text)));
      char buffer[16];
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, low, 16);
      out += "0x";
      for (char* p = buffer; p < end; ++p) out += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
      return;
    }
    case ParameterRule::kTroopSlot:
    case ParameterRule::kPartySlot:
    case ParameterRule::kItemSlot:
    case ParameterRule::kAgentSlot:
    case ParameterRule::kFactionSlot:
    case ParameterRule::kPartyTemplateSlot: {
      // Relies on the six slot rules being consecutive in the enum and in the order of
      // kSlotPrefixes: kItemSlot gives 2, the slot_item_ row.
      int slot_rule = static_cast<int>(rule) - static_cast<int>(ParameterRule::kTroopSlot);
      AppendUnlessNull(out, FindSlotName(slot_rule, static_cast<int64_t>(IntegerRule(text)), names), text);
      return;
    }
    case ParameterRule::kPosition:
      // Compares the text, not the value, and does not consult the user's names.
      if (text == "64") {
        out += "pos_belfry_begin";
      } else {
        out += "pos";
        out += text;
      }
      return;
    case ParameterRule::kFormStringRegister:
      AppendDefinedRegister(out, "s", text, StringRegisterTable(), names);
      return;
    case ParameterRule::kFormPosition:
      AppendDefinedRegister(out, "pos", text, PositionRegisterTable(), names);
      return;
    case ParameterRule::kFormSkill: {
      const int64_t value = ParseInt64(text);
      const char* name = SkillName(value);
      AppendUnlessNull(out, name && names && names->Defines(name, value) ? name : nullptr, text);
      return;
    }
  }
  out += text;
}

std::string NameParameter(std::string_view operation_name, int32_t parameter_index, std::string_view operand_text,
                          const ModuleSystemNames* names) {
  if (!IsNumber(operand_text)) return std::string(operand_text);
  std::string out;
  AppendNamedNumber(out, ParameterRuleFor(operation_name, parameter_index), operand_text, names);
  return out;
}

}  // namespace zce
