// Operand encoding (type tag in the top byte, index in the low 32 bits) and
// rendering of operands as Module_System_Code text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/naming.h"
#include "model/context.h"

namespace zce {

class CModuleDatabase;

enum OperandTag : int {
#define OPERAND_TAG(name, number, collection, found_prefix, fallback_prefix) name = number,
#include "model/tables/operand_tags.def"
#undef OPERAND_TAG
};

inline constexpr int kLastTag = kTagAnimation;
inline constexpr uint32_t kMaxTaggedIndex = 268435454;
inline constexpr int64_t kTagUnit = int64_t{1} << 56;

struct DecodedOperand {
  int tag = kTagNone;  // kTagNone: a plain number
  uint32_t index = 0;
};

// Tagged only when the upper 32 bits are exactly tag << 24 (tag 1..25) and
// the index is at most kMaxTaggedIndex.
constexpr DecodedOperand DecodeOperand(int64_t operand) {
  uint64_t bits = static_cast<uint64_t>(operand);
  uint32_t high = static_cast<uint32_t>(bits >> 32);
  uint32_t index = static_cast<uint32_t>(bits);
  int tag = static_cast<int>(high >> 24);
  if ((high & 0x00FFFFFFu) != 0 || tag < kTagRegister || tag > kLastTag || index > kMaxTaggedIndex) return {};
  return {tag, index};
}

constexpr int64_t EncodeOperand(int tag, int64_t index) { return tag * kTagUnit + index; }

// The text before the index in a tag's numbered form ("trp_", "$var_"), which
// the parser reads back as that index.
std::string_view NumberedPrefix(int tag);

// How an operand names the record with this id of the tag's collection
// (without the quotes): "script_" before a script's id, and so on.
void AppendRecordReference(std::string& out, int tag, std::string_view id);

// The operand as an author would write it, then named by its context.
std::string RenderOperand(const CModuleDatabase& database, int64_t operand, int32_t parameter_index,
                          std::string_view operation_name, const ConversionContext& context);

// Appends the rendering; `rule` is ParameterRuleFor(operation name, parameter index).
// Local names and the quick-string mode come from context.
void AppendOperand(std::string& out, const CModuleDatabase& database, int64_t operand, ParameterRule rule,
                   const ConversionContext& context);

}  // namespace zce
