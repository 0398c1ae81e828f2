#include "codec/format.h"

#include "codec/conversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <unordered_map>

#include "codec/block.h"
#include "codec/module_system.h"
#include "codec/naming.h"
#include "model/display_text.h"
#include "model/thread_scratch.h"
#include "codec/render.h"
#include "codec/vocabulary.h"
#include "model/database.h"
#include "model/text_out.h"
#include "model/context.h"

namespace zce {
namespace {

// Inner codes 1..268435454 under the flag bits.
constexpr uint32_t kMaxInnerCode = 268435454;
// Deeper levels print at this one, so that indentation stays linear in the block size.
constexpr int32_t kMaxIndentLevel = 63;

void AppendPlainName(std::string& out, uint32_t code, const ModuleSystemNames* user) {
  if (user) {
    if (const std::string* name = user->OperationName(code)) {
      if (name->empty()) {
        AppendUnsigned(out, code);
      } else {
        out += *name;
      }
      return;
    }
  }
  if (const char* name = FindOperationName(code)) {
    out += name;
  } else {
    AppendUnsigned(out, code);
  }
}

}  // namespace

// Name and naming rules of one opcode, computed once per distinct opcode.
struct OperationInfo {
  std::string name;
  std::string open;  // "(" and the name: a statement's start
  std::array<ParameterRule, kMaxParameters> rules;
};

// A cache only: printing millions of operations would otherwise build each
// name and its naming rules again. Bounded so that a block of random opcodes
// cannot grow it without limit; per thread, dropped for other names: threads
// share nothing.
struct OperationInfoCache {
  static constexpr size_t kMaxCached = 4096;
  std::unordered_map<uint32_t, OperationInfo> infos;
  uint64_t generation = 0;
  // The info last found for opcodes of each slot: most lookups end here.
  static constexpr size_t kRecentSlots = 1024;
  std::array<std::pair<uint32_t, const OperationInfo*>, kRecentSlots> recent{};
  OperationInfo scratch;  // an opcode's info when the cache is full
};

namespace {

// The printed name of an opcode, flags included, with the user's names when given.
std::string NameOf(uint32_t opcode, const ModuleSystemNames* user) {
  std::string out;
  if (opcode >= kNegFlag + 1 && opcode <= kNegFlag + kMaxInnerCode) {
    AppendPlainName(out, kNegFlag, user);
    out += '|';
    AppendPlainName(out, opcode & ~kNegFlag, user);
  } else if (opcode >= kThisOrNextFlag + 1 && opcode <= kThisOrNextFlag + kMaxInnerCode) {
    AppendPlainName(out, kThisOrNextFlag, user);
    out += '|';
    AppendPlainName(out, opcode & ~kThisOrNextFlag, user);
  } else if (opcode >= kNegFlag + kThisOrNextFlag + 1 && opcode <= kNegFlag + kThisOrNextFlag + kMaxInnerCode) {
    AppendPlainName(out, kThisOrNextFlag, user);
    out += '|';
    AppendPlainName(out, kNegFlag, user);
    out += '|';
    AppendPlainName(out, opcode & ~(kNegFlag | kThisOrNextFlag), user);
  } else {
    AppendPlainName(out, opcode, user);
  }
  return out;
}

const OperationInfo& InfoFor(uint32_t opcode, OperationInfoCache& held, const ModuleSystemNames* user) {
  auto& cache = held.infos;
  const uint64_t generation = user ? user->Generation() : 0;
  if (generation != held.generation) {
    cache.clear();
    held.recent.fill({});
    held.generation = generation;
  }
  // The flag bits fold into the slot, so that an opcode and its negation do not share one.
  auto& recent = held.recent[(opcode ^ (opcode >> 22)) % OperationInfoCache::kRecentSlots];
  if (recent.second && recent.first == opcode) return *recent.second;
  auto it = cache.find(opcode);
  if (it != cache.end()) {
    recent = {opcode, &it->second};
    return it->second;
  }
  OperationInfo info;
  info.name = NameOf(opcode, user);
  info.open = "(" + info.name;
  // The naming rules follow the operation, so they are keyed on the built-in
  // name: an opcode new to us has none, a renamed one keeps its own.
  const std::string rule_name = user ? NameOf(opcode, nullptr) : std::string();
  const std::string& rules_for = user ? rule_name : info.name;
  ParameterRulesFor(rules_for, info.rules);
  for (int i = 0; i < kMaxParameters; ++i) {
    ParameterRule& rule = info.rules[static_cast<size_t>(i)];
    // Where our rules are silent, the form the user's header documents.
    if (rule == ParameterRule::kNone && user) rule = user->FormRule(opcode & ~(kNegFlag | kThisOrNextFlag), i);
  }
  if (cache.size() >= OperationInfoCache::kMaxCached) {
    held.scratch = std::move(info);
    return held.scratch;
  }
  const OperationInfo& cached = cache.emplace(opcode, std::move(info)).first->second;
  recent = {opcode, &cached};
  return cached;
}

// Printed level offset and level change of an opcode (flags included).
void LevelStep(uint32_t opcode, int32_t& printed, int32_t& level) {
  switch (opcode) {
    case 4:   // try_begin
    case 6:   // try_for_range
    case 7:   // try_for_range_backwards
    case 11:  // try_for_parties
    case 12:  // try_for_agents
      printed = level;
      level = level + 1;
      return;
    case 5:  // else_try
      printed = level - 1;
      return;
    case 3:  // try_end
      printed = level - 1;
      level = level - 1;
      return;
    default:
      printed = level;
      return;
  }
}

}  // namespace

std::string OperationName(uint32_t opcode, const ModuleSystemNames* names) { return NameOf(opcode, names); }

StatementPrinter::StatementPrinter(const CModuleDatabase& database, int32_t initial_level, ConversionContext& context)
    : database_(database), context_(context), level_(initial_level), infos_(ThreadScratch::Get<OperationInfoCache>()) {}

void StatementPrinter::Print(const CModuleCommand& command, std::string& out) {
  ++count_;
  const OperationInfo& info = InfoFor(command.opcode, infos_, context_.module_system);
  int32_t printed = level_;
  LevelStep(command.opcode, printed, level_);
  if (printed > 0) out.append(static_cast<size_t>(std::min(printed, kMaxIndentLevel)) * 4, ' ');
  out += info.open;
  for (size_t i = 0; i < command.parameters.size(); ++i) {
    out += ", ";
    ParameterRule rule = i < info.rules.size() ? info.rules[i] : ParameterRuleFor(info.name, static_cast<int32_t>(i));
    AppendOperand(out, database_, command.parameters[i], rule, context_);
  }
  out += "),\r\n";
}

std::string FormatOperations(const OperationList* list, const CModuleDatabase& database, int32_t initial_level,
                             ConversionContext& context) {
  std::string result;
  if (!list) return result;
  StatementPrinter printer(database, initial_level, context);
  for (const CModuleCommand& command : *list) printer.Print(command, result);
  return result;
}

ConversionResult ConversionResult::Failure(int32_t line, std::string message) {
  ConversionResult result;
  result.text = ErrorLineText(line, message);
  result.failed = true;
  result.error_line = line;
  result.error_message = std::move(message);
  return result;
}

namespace {

// Typed Text_Code holds numbers only: the first other character fails it,
// named with its line, before anything reads it as some other number.
std::optional<ConversionResult> StrayCharacter(std::string_view text) {
  int32_t line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
    } else if (!(c == '\r' || c == ' ' || c == '\t' || c == '-' || (c >= '0' && c <= '9'))) {
      return ConversionResult::Failure(line, "Invalid Character \"" + ShownToken(text.substr(i, 1)) + "\"");
    }
  }
  return std::nullopt;
}

// The page's operations: as a page, else as a block with its count in front.
OperationListPtr ReadPage(std::string_view page_text, std::optional<ConversionResult>& failed) {
  if ((failed = StrayCharacter(page_text))) return nullptr;
  ErrorState error;
  OperationListPtr list = ReadOperationsFromText(page_text, error);
  if (list || error.line == 0) return list;
  if (OperationListPtr counted = ReadCountedOperationsFromText(page_text)) return counted;
  failed = ConversionResult::Failure(error.line, error.message);
  return nullptr;
}

}  // namespace

ConversionResult ConvertToModuleCode(std::string_view page_text, const CModuleDatabase& database,
                                     ConversionContext& context) {
  std::optional<ConversionResult> failed;
  OperationListPtr list = ReadPage(page_text, failed);
  if (failed) return *failed;
  ConversionResult result;
  result.text = FormatOperations(list.get(), database, 0, context);
  result.operation_count = list ? static_cast<int32_t>(list->size()) : 0;
  return result;
}

ConversionResult ConvertToFileForm(std::string_view page_text) {
  std::optional<ConversionResult> failed;
  OperationListPtr list = ReadPage(page_text, failed);
  if (failed) return *failed;
  ConversionResult result;
  const size_t count = list ? list->size() : 0;
  AppendUnsigned(result.text, count);
  result.text += ' ';
  if (list) {
    for (const CModuleCommand& command : *list) {
      AppendUnsigned(result.text, command.opcode);
      result.text += ' ';
      AppendUnsigned(result.text, command.parameters.size());
      result.text += ' ';
      for (int64_t parameter : command.parameters) {
        AppendInt(result.text, parameter);
        result.text += ' ';
      }
    }
  }
  result.operation_count = static_cast<int32_t>(count);
  return result;
}

ConversionResult ConvertToModuleCodeInPieces(std::string_view page_text, const CModuleDatabase& database,
                                             ConversionContext& context,
                                             const std::function<void(std::string_view)>& put) {
  if (std::optional<ConversionResult> stray = StrayCharacter(page_text)) return *stray;
  const StoredBlock block = ReadBlockFromText(page_text, BlockKeep::kLocation);
  ConversionResult result;
  if (!block) {
    if (block.error.line != 0) {
      // A block cut from a module file, its count in front.
      if (OperationListPtr counted = ReadCountedOperationsFromText(page_text)) {
        result.operation_count = PrintStatements(
            database, 0, context,
            [&](const OperationVisitor& visit) {
              for (const CModuleCommand& command : *counted) visit(command);
            },
            put);
        return result;
      }
      return ConversionResult::Failure(block.error.line, block.error.message);
    }
    return result;
  }
  result.operation_count =
      PrintStatements(database, 0, context, [&](const OperationVisitor& visit) { VisitBlock(block, visit); }, put);
  return result;
}

std::string ConvertTextToModuleCode(std::string_view page_text, const CModuleDatabase& database,
                                    ConversionContext& context) {
  return ConvertToModuleCode(page_text, database, context).text;
}

}  // namespace zce
