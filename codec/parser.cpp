#include "codec/parser.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>
#include <unordered_map>

#include "codec/format.h"
#include "codec/module_system.h"
#include "codec/render.h"
#include "codec/vocabulary.h"
#include "codec/conversion.h"
#include "model/database.h"
#include "model/quick_string.h"
#include "model/context.h"
#include "model/text_out.h"
#include "model/text_reader.h"

namespace zce {
namespace {

template <class T>
std::string Decimal(T value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::string EncodedDecimal(int tag, int64_t index) { return Decimal(EncodeOperand(tag, index)); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The quoted spans of a line: a double quote opens one that ends at the next
// double quote not escaped by a backslash. A quote that no other closes on
// its line is an ordinary character.
std::vector<bool> QuotedMask(std::string_view line) {
  std::vector<bool> quoted(line.size(), false);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '"') continue;
    size_t end = i + 1;
    while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
    if (end >= line.size()) continue;
    for (size_t j = i; j <= end; ++j) quoted[j] = true;
    i = end;
  }
  return quoted;
}

// A piece as the statement holds it: blanks outside quotes removed, except
// that one blank is kept where blanks part two words (not around "|"), so
// that "reg1 5" is not read as "reg15".
std::string CleanPiece(std::string_view text, const std::vector<bool>& quoted, size_t offset) {
  std::string out;
  bool gap = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!quoted[offset + i] && IsBlank(c)) {
      gap = !out.empty();
      continue;
    }
    if (gap && out.back() != '|' && c != '|') out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

// The statement text split at commas outside quotes, every piece kept.
std::vector<std::string> SplitPieces(std::string_view text, const std::vector<bool>& quoted, size_t offset) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || (text[i] == ',' && !quoted[offset + i])) {
      pieces.push_back(CleanPiece(text.substr(begin, i - begin), quoted, offset + begin));
      begin = i + 1;
    }
  }
  return pieces;
}

// Whether a parameter holds a blank outside its quotes (two words).
bool HasBlankOutsideQuotes(std::string_view parameter) {
  bool in_quote = false;
  for (size_t i = 0; i < parameter.size(); ++i) {
    if (in_quote && parameter[i] == '\\') {
      ++i;
    } else if (parameter[i] == '"') {
      in_quote = !in_quote;
    } else if (!in_quote && parameter[i] == ' ') {
      return true;
    }
  }
  return false;
}

constexpr const char* kNumberOutOfRange = "Number Out of Range";

void SetStatementError(ErrorState& error, int32_t line, const char* message) {
  error.line = line;
  error.message = message;
}

using NameMap = std::unordered_map<std::string_view, const ConstRow*>;

// First row of each name, as a scan from row 0 finds it.
NameMap FirstRowByName(std::span<const ConstRow> table) {
  NameMap map;
  for (const ConstRow& row : table) map.emplace(row.name, &row);
  return map;
}

const ConstRow* Find(const NameMap& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

const ConstRow* FindConstantName(std::string_view name) {
  static const NameMap map = FirstRowByName(ConstantNameTable());
  return Find(map, name);
}

const ConstRow* FindItemConstant(std::string_view name) {
  static const NameMap map = FirstRowByName(ItemConstantTable());
  return Find(map, name);
}

// Hexadecimal digits up to the first other character; saturates on overflow.
uint64_t ParseHex(std::string_view digits) {
  uint64_t value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    if (value > (std::numeric_limits<uint64_t>::max() >> 4)) return std::numeric_limits<uint64_t>::max();
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  return value;
}

std::string FindRecord(const CModuleDatabase& database, int tag, std::string_view id) {
  const CModuleObject* record = FindById(database.CollectionForTag(tag), id);
  return record ? EncodedDecimal(tag, record->index) : std::string();
}

std::string ValueOf(const ConstRow* row) { return row ? Decimal(row->value) : std::string(); }

// How a reference's inner text is looked up.
enum class KeyForm { kWhole, kAfterPrefix };

struct ReferenceKind {
  std::string_view prefix;
  int tag;
  KeyForm key;
};

// The lookup for the first kind whose prefix the inner text has; none when
// no kind matches.
std::optional<std::string> ResolveKind(std::span<const ReferenceKind> kinds, const CModuleDatabase& database,
                                       std::string_view inner) {
  for (const ReferenceKind& kind : kinds) {
    if (inner.starts_with(kind.prefix)) {
      return FindRecord(database, kind.tag, kind.key == KeyForm::kWhole ? inner : inner.substr(kind.prefix.size()));
    }
  }
  return std::nullopt;
}

// Prefixes are tested in a fixed order; the first that matches decides.
std::string ResolveReference(const CModuleDatabase& database, std::string_view inner, ConversionContext& context) {
  // A quick string in the text form the writers use; the first of that text wins.
  if (inner.starts_with("@")) {
    if (database.quick_strings) {
      for (const CModuleQuickString& quick : *database.quick_strings) {
        if (quick.text == inner.substr(1)) return EncodedDecimal(kTagQuickString, quick.index);
      }
    }
    return {};
  }
  if (inner.starts_with("$")) return FindRecord(database, kTagGlobalVariable, inner.substr(1));
  if (inner.starts_with(":")) return EncodedDecimal(kTagLocalVariable, InternLocalName(inner, context));
  static constexpr ReferenceKind kBeforeSkills[] = {
      {"str_", kTagString, KeyForm::kWhole},         {"qstr_", kTagQuickString, KeyForm::kWhole},
      {"itm_", kTagItem, KeyForm::kWhole},           {"script_", kTagScript, KeyForm::kAfterPrefix},
      {"prsnt_", kTagPresentation, KeyForm::kWhole}, {"trp_", kTagTroop, KeyForm::kWhole},
      {"p_", kTagParty, KeyForm::kWhole},            {"fac_", kTagFaction, KeyForm::kWhole},
  };
  if (std::optional<std::string> found = ResolveKind(kBeforeSkills, database, inner)) return *found;
  if (inner.starts_with("skl_")) {
    int number = FindSkillNumber(inner);
    return number < 0 ? std::string() : EncodedDecimal(kTagSkill, number);
  }
  if (inner.starts_with("ca_")) return ValueOf(FindConstByName(AttributeTable(), inner));
  if (inner.starts_with("wpt_")) return ValueOf(FindConstByName(ProficiencyTable(), inner));
  static constexpr ReferenceKind kBeforeTableaus[] = {
      {"pt_", kTagPartyTemplate, KeyForm::kWhole}, {"mnu_", kTagMenu, KeyForm::kWhole},
      {"qst_", kTagQuest, KeyForm::kWhole},        {"psys_", kTagParticleSystem, KeyForm::kWhole},
  };
  if (std::optional<std::string> found = ResolveKind(kBeforeTableaus, database, inner)) return *found;
  if (inner.starts_with("tableau_")) {
    // Every occurrence is replaced, not only the prefix.
    std::string key;
    for (size_t i = 0; i < inner.size();) {
      if (inner.substr(i).starts_with("tableau_")) {
        key += "tab_";
        i += 8;
      } else {
        key += inner[i++];
      }
    }
    return FindRecord(database, kTagTableauMaterial, key);
  }
  static constexpr ReferenceKind kRest[] = {
      {"snd_", kTagSound, KeyForm::kWhole},
      {"trac", kTagMusic, KeyForm::kWhole},  // only the first four letters of "track_" are compared
      {"anim_", kTagAnimation, KeyForm::kWhole},
      {"mesh_", kTagMesh, KeyForm::kWhole},
      {"mt_", kTagMissionTemplate, KeyForm::kAfterPrefix},
      {"scn_", kTagScene, KeyForm::kWhole},
      {"icon_", kTagMapIcon, KeyForm::kWhole},
      {"spr_", kTagSceneProp, KeyForm::kWhole},
  };
  return ResolveKind(kRest, database, inner).value_or(std::string());
}

}  // namespace

std::optional<StatementList> SplitStatements(std::string_view text, ErrorState& error) {
  StatementList statements;
  int32_t number = 0;
  size_t line_begin = 0;
  while (line_begin < text.size()) {
    size_t line_end = text.find('\n', line_begin);
    if (line_end == std::string_view::npos) line_end = text.size();
    std::string_view line = text.substr(line_begin, line_end - line_begin);
    line_begin = line_end + 1;
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    // Quoted texts are kept whole: blanks, commas and parentheses inside
    // them belong to the parameter.
    const std::vector<bool> quoted = QuotedMask(line);
    size_t position = 0;
    while (true) {
      size_t open = line.find('(', position);
      while (open != std::string_view::npos && quoted[open]) open = line.find('(', open + 1);
      if (open == std::string_view::npos) break;
      size_t close = line.find(')', open + 1);
      while (close != std::string_view::npos && quoted[close]) close = line.find(')', close + 1);
      if (close == std::string_view::npos) break;
      position = close;
      std::vector<std::string> pieces = SplitPieces(line.substr(open + 1, close - open - 1), quoted, open + 1);
      size_t at = 0;
      auto next = [&]() -> const std::string* {
        while (at < pieces.size() && pieces[at].empty()) ++at;
        return at < pieces.size() ? &pieces[at++] : nullptr;
      };
      const std::string* name = next();
      if (!name) continue;
      ++number;
      int32_t count = 0;
      const std::string* second = next();
      if (second) {
        // Each later comma opens a parameter, so an empty piece between two
        // parameters counts (and fails below); a trailing comma, which Python
        // allows in a tuple, does not.
        const size_t following = pieces.size() - at;
        count = 1;
        if (following > 1 || (following == 1 && !pieces.back().empty())) {
          const size_t commas = following - 1;
          count = static_cast<int32_t>(std::min<size_t>(1 + commas + 1 - (pieces.back().empty() ? 1 : 0),
                                                        kMaxStatementParameters + 1));
        }
      }
      if (count > kMaxStatementParameters) {
        SetStatementError(error, number, "Invalid Operation - Wrong Number of Parameters");
        return std::nullopt;
      }
      Statement& statement = statements.emplace_back();
      statement.name = *name;
      statement.parameters.reserve(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) {
        const std::string* piece = i == 0 ? second : next();
        if (!piece) {
          SetStatementError(error, number, "Invalid Operation - Lack of Parameters");
          return std::nullopt;
        }
        statement.parameters.push_back(*piece);
      }
    }
  }
  return statements;
}

std::string OperationCode(std::string_view name, const ModuleSystemNames* user) {
  // Flag prefixes are peeled off in a loop (not by recursion) so that a long
  // chain cannot exhaust the stack; each level still reads its inner result
  // back from its decimal text.
  std::vector<std::string_view> flags;
  std::string inner_code;
  while (true) {
    if (name.starts_with("neg|")) {
      flags.push_back("neg");
      name.remove_prefix(4);
      continue;
    }
    if (name.starts_with("this_or_next|")) {
      flags.push_back("this_or_next");
      name.remove_prefix(13);
      continue;
    }
    std::optional<uint32_t> user_code = user ? user->OperationCode(name) : std::nullopt;
    if (user_code) {
      inner_code = Decimal(*user_code);
    } else if (const char* code = FindOperationCode(name)) {
      inner_code = code;
    } else if (IsNumber(name)) {
      inner_code = std::string(name);
    }
    break;
  }
  if (flags.empty()) return inner_code;
  for (auto flag = flags.rbegin(); flag != flags.rend(); ++flag) {
    uint64_t sum = static_cast<uint64_t>(ParseInt64(FindOperationCode(*flag))) +
                   static_cast<uint64_t>(ParseInt64(inner_code));
    inner_code = Decimal(static_cast<int64_t>(sum));
  }
  return inner_code;
}

int32_t InternLocalName(std::string_view name, ConversionContext& context) {
  auto& slots = context.local_names;
  for (int32_t i = 0; i < kLocalNameSlots; ++i) {
    if (slots[static_cast<size_t>(i)].empty()) {
      slots[static_cast<size_t>(i)].assign(name);
      return i;
    }
    if (slots[static_cast<size_t>(i)] == name) return i;
  }
  slots[kLocalNameSlots - 1].assign(name);
  return kLocalNameSlots - 1;
}

std::string ResolveParameter(const CModuleDatabase& database, std::string_view text, ConversionContext& context) {
  if (text.starts_with("reg")) {
    if (const ConstRow* row = FindConstByName(RegisterTable(), text)) return EncodedDecimal(kTagRegister, row->value);
  }
  if (text.starts_with("pos")) return ValueOf(FindConstByName(PositionRegisterTable(), text));
  if (text.starts_with("s") && text.size() <= 3) return ValueOf(FindConstByName(StringRegisterTable(), text));
  if (text.starts_with("0x")) return Decimal(ParseHex(text.substr(2)));
  if (text.starts_with("itp_type")) return ValueOf(FindConstByName(ItemTypeTable(), text));
  if (text.starts_with("key_")) return ValueOf(FindConstByName(KeyCodeTable(), text));
  if (text.starts_with("gk_")) return ValueOf(FindConstByName(GameKeyTable(), text));
  if (!text.empty() && text.front() == '"' && text.back() == '"') {
    return ResolveReference(database, text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view(), context);
  }
  if (IsNumber(text)) return std::string(text);
  if (text.find('|', 1) != std::string_view::npos) {
    uint64_t sum = 0;
    size_t begin = 0;
    while (begin <= text.size()) {
      size_t bar = text.find('|', begin);
      if (bar == std::string_view::npos) bar = text.size();
      if (bar > begin) sum += static_cast<uint64_t>(ParseInt64(ResolveParameter(database, text.substr(begin, bar - begin), context)));
      begin = bar + 1;
    }
    return Decimal(sum);
  }
  if (const ModuleSystemNames* user = context.module_system) {
    if (std::optional<int64_t> value = user->ConstantValue(text)) return Decimal(*value);
  }
  if (const ConstRow* row = FindConstantName(text)) return Decimal(row->value);
  if (const ConstRow* row = FindItemConstant(text)) return Decimal(static_cast<uint64_t>(row->value));
  if (const char* value = FindModuleConstant(text)) {
    std::string result = ResolveParameter(database, value, context);
    if (!result.empty()) return result;
  }
  if (std::optional<float> interval = FindIntervalByName(text)) {
    std::string text;
    AppendFixed(text, static_cast<double>(*interval));
    return text;
  }
  return {};
}

namespace {

// Whether text holds anything but blanks, line breaks and comment lines.
bool HasContent(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos && line[first] != '#') return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

ConversionResult ConvertToText(std::string_view text, const CModuleDatabase& database, ConversionContext& context) {
  std::optional<StatementList> statements = SplitStatements(text, context.statement_error);
  if (!statements) {
    const ErrorState& error = context.statement_error;
    return ConversionResult::Failure(error.line, error.message, context.operation_count);
  }
  if (statements->empty() && HasContent(text)) {
    return ConversionResult::Failure(1, "No Statement Found", context.operation_count);
  }
  context.ClearLocalNames();
  ConversionResult result;
  int32_t number = 0;
  auto fail = [&](std::string message) {
    context.operation_count = number;
    return ConversionResult::Failure(number, std::move(message), number);
  };
  for (const Statement& statement : *statements) {
    ++number;
    std::string code = OperationCode(statement.name, context.module_system);
    // What is written must read back: Text_Code numbers are decimal, an
    // opcode 32 bits.
    if (code.empty() || !IsDecimalInteger(code)) return fail("Unknown Operation");
    if (!FitsInt32(code)) return fail(kNumberOutOfRange);
    result.text += code;
    result.text += ' ';
    result.text += Decimal(statement.parameter_count());
    result.text += ' ';
    for (const std::string& parameter : statement.parameters) {
      if (HasBlankOutsideQuotes(parameter)) {
        return fail("Invalid Parameter - Words Without a Comma \"" + parameter + "\"");
      }
      std::string value = ResolveParameter(database, parameter, context);
      if (value.empty()) {
        // A quick-string text is named: it may simply be missing from the module.
        if (parameter.starts_with("\"@")) return fail("Unknown Paramter " + parameter);
        return fail("Unknown Paramter");
      }
      // A number no operand can hold would reach the game as another one.
      if (!IsDecimalInteger(value)) return fail("Invalid Parameter - Not a Decimal Number " + parameter);
      if (!FitsInt64(value)) return fail(kNumberOutOfRange);
      result.text += value;
      result.text += ' ';
    }
  }
  context.operation_count = number;
  result.operation_count = number;
  return result;
}

std::string ConvertModuleCodeToText(std::string_view text, const CModuleDatabase& database,
                                    ConversionContext& context) {
  return ConvertToText(text, database, context).text;
}

}  // namespace zce
