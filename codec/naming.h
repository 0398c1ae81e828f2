// Names for plain-number operands, keyed on the operation and the operand's position.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "codec/vocabulary.h"
#include <string>
#include <string_view>

namespace zce {

class ModuleSystemNames;

// What the operation context makes of a plain-number operand.
enum class ParameterRule : uint8_t {
  kNone,
  kStringRegister,
  kGameKey,
  kKey,
  kSkill,
  kProficiency,
  kAttribute,
  kColour,
  kTroopSlot,
  kPartySlot,
  kItemSlot,
  kAgentSlot,
  kFactionSlot,
  kPartyTemplateSlot,
  kPosition,
  // From the forms of the user's header_operations.py: a register or skill
  // name only when the folder defines it with the operand's value (and the
  // parser reads it back).
  kFormStringRegister,
  kFormPosition,
  kFormSkill,
};

// The names of slot numbers (slot_troop_..., slot_party_..., ...) that a
// set of constant rows gives, by slot rule (ParameterRule order from
// kTroopSlot) and value: the first row with the value and one of the rule's
// prefixes. A name the rows give different values is left out: Python keeps
// the last one, so printing it for an earlier value would change the number.
class SlotNames {
 public:
  static constexpr int kRules = 6;
  explicit SlotNames(std::span<const ConstRow> rows);
  // Null when the rows name no slot of the rule with the value.
  const char* Find(int slot_rule, int64_t value) const;

 private:
  std::array<std::unordered_map<int64_t, const char*>, kRules> maps_;
};

// The first rule that applies to this operation name (prefixes included) and
// 0-based parameter index.
ParameterRule ParameterRuleFor(std::string_view operation_name, int32_t parameter_index);
// The rules of the first rules.size() parameters, the name looked up once.
void ParameterRulesFor(std::string_view operation_name, std::span<ParameterRule> rules);

// Appends the named form of a plain-number text (or the text itself when the
// rule finds no name); slot names from the user's names when given.
void AppendNamedNumber(std::string& out, ParameterRule rule, std::string_view number_text,
                       const ModuleSystemNames* names);

// Returns operand_text renamed by its operation and position; texts that are
// not entirely a number come back unchanged.
std::string NameParameter(std::string_view operation_name, int32_t parameter_index, std::string_view operand_text,
                          const ModuleSystemNames* names);

}  // namespace zce
