// Names for plain-number operands, keyed on the operation and the operand's position.
#pragma once

#include <cstdint>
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
};

// The first rule that applies to this operation name (prefixes included) and
// 0-based parameter index.
ParameterRule ParameterRuleFor(std::string_view operation_name, int32_t parameter_index);

// Appends the named form of a plain-number text (or the text itself when the
// rule finds no name); slot names from the user's names when given.
void AppendNamedNumber(std::string& out, ParameterRule rule, std::string_view number_text,
                       const ModuleSystemNames* names);

// Returns operand_text renamed by its operation and position; texts that are
// not entirely a number come back unchanged.
std::string NameParameter(std::string_view operation_name, int32_t parameter_index, std::string_view operand_text,
                          const ModuleSystemNames* names);

}  // namespace zce
