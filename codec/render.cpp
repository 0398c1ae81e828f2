#include "codec/render.h"

#include <algorithm>
#include <charconv>

#include "codec/vocabulary.h"
#include "model/database.h"
#include "model/text_out.h"
#include "model/quick_string.h"
#include "model/context.h"

namespace zce {
namespace {

// Text put between the quotes before a found record's id, and the numbered
// fallback's prefix, per tag.
struct TagText {
  std::string_view found_prefix;
  std::string_view fallback_prefix;
};

constexpr TagText kTagTexts[] = {
#define OPERAND_TAG(name, number, collection, found_prefix, fallback_prefix) {found_prefix, fallback_prefix},
#include "model/tables/operand_tags.def"
#undef OPERAND_TAG
};
static_assert(std::size(kTagTexts) == kLastTag + 1);
constexpr size_t kLongestPrefix = 16;
static_assert(std::all_of(std::begin(kTagTexts), std::end(kTagTexts),
                          [](const TagText& text) { return text.fallback_prefix.size() <= kLongestPrefix; }));

// prefix and index put together first: one append costs more than the few
// bytes it copies.
void AppendPrefixed(std::string& out, std::string_view prefix, uint32_t index, bool quoted) {
  char text[kLongestPrefix + 12];  // a quote, the prefix, ten digits, a quote
  char* at = text;
  if (quoted) *at++ = '"';
  at = std::copy(prefix.begin(), prefix.end(), at);
  at = std::to_chars(at, text + sizeof text, index).ptr;
  if (quoted) *at++ = '"';
  out.append(text, at);
}

void AppendFallback(std::string& out, int tag, uint32_t index) {
  AppendPrefixed(out, kTagTexts[tag].fallback_prefix, index, true);
}

void AppendTagged(std::string& out, const CModuleDatabase& database, DecodedOperand operand,
                  const ConversionContext& context) {
  const int tag = operand.tag;
  const uint32_t index = operand.index;
  switch (tag) {
    case kTagRegister:
      AppendPrefixed(out, "reg", index, false);
      return;
    case kTagLocalVariable:
      if (index < static_cast<uint32_t>(kLocalNameSlots) && !context.local_names[index].empty()) {
        AppendQuoted(out, "", context.local_names[index]);
      } else {
        AppendFallback(out, tag, index);
      }
      return;
    case kTagSkill:
      if (const char* name = SkillName(index)) {
        AppendQuoted(out, "", name);
      } else {
        AppendFallback(out, tag, index);
      }
      return;
    default:
      break;
  }
  // A tagged index is at most kMaxTaggedIndex, so it fits a record index.
  const RecordListBase* collection = database.CollectionForTag(tag);
  const CModuleObject* record = FindByIndex(collection, static_cast<int32_t>(index));
  // A block read back names a record by its id, which finds the first
  // record of that id; a later one takes its number. (Source for the module
  // system, in quick-string text mode, keeps the id: the compiler has no
  // numbered form.)
  if (record && !context.quick_string_text_mode && FindById(collection, record->id) != record) record = nullptr;
  if (!record) {
    AppendFallback(out, tag, index);
    return;
  }
  if (tag == kTagGlobalVariable && std::string_view(record->id).starts_with('$')) {
    AppendQuoted(out, "", record->id);  // stored with its "$" by the build
  } else if (tag == kTagQuickString && context.quick_string_text_mode) {
    AppendQuoted(out, "@", static_cast<const CModuleQuickString*>(record)->text);
  } else {
    out += '"';
    AppendRecordReference(out, tag, record->id);
    out += '"';
  }
}

}  // namespace

std::string_view NumberedPrefix(int tag) { return kTagTexts[tag].fallback_prefix; }

void AppendRecordReference(std::string& out, int tag, std::string_view id) {
  if (tag == kTagTableauMaterial && id.starts_with("tab_")) {
    out += "tableau_";
    out += id.substr(4);
  } else {
    out += kTagTexts[tag].found_prefix;
    out += id;
  }
}

void AppendOperand(std::string& out, const CModuleDatabase& database, int64_t operand, ParameterRule rule,
                   const ConversionContext& context) {
  DecodedOperand decoded = DecodeOperand(operand);
  if (decoded.tag != kTagNone) {
    // Tagged texts are never plain numbers, so no naming applies.
    AppendTagged(out, database, decoded, context);
    return;
  }
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, operand);
  // Most numbers are named by no rule: the number itself.
  if (rule == ParameterRule::kNone) {
    out.append(buffer, end);
    return;
  }
  AppendNamedNumber(out, rule, std::string_view(buffer, static_cast<size_t>(end - buffer)), context.module_system);
}

std::string RenderOperand(const CModuleDatabase& database, int64_t operand, int32_t parameter_index,
                          std::string_view operation_name, const ConversionContext& context) {
  std::string out;
  // AppendOperand does not read the rule for a tagged operand, so the lookup by operation name is
  // made only for plain numbers.
  ParameterRule rule =
      DecodeOperand(operand).tag == kTagNone ? ParameterRuleFor(operation_name, parameter_index) : ParameterRule::kNone;
  AppendOperand(out, database, operand, rule, context);
  return out;
}

}  // namespace zce
