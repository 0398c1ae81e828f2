#include "codec/parser.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <span>
#include <unordered_map>

#include "codec/format.h"
#include "codec/module_system.h"
#include "codec/render.h"
#include "codec/vocabulary.h"
#include "model/database.h"
#include "model/state.h"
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

// Pieces of a statement text between commas, empty pieces skipped.
class PieceReader {
 public:
  explicit PieceReader(std::string_view text) : text_(text) {}
  // Next non-empty piece; empty when there is none. Afterwards Rest() is the
  // text behind the comma that ended the piece.
  std::string_view Next() {
    while (position_ < text_.size() && text_[position_] == ',') ++position_;
    size_t begin = position_;
    while (position_ < text_.size() && text_[position_] != ',') ++position_;
    std::string_view piece = text_.substr(begin, position_ - begin);
    if (position_ < text_.size()) ++position_;  // the comma itself
    return piece;
  }
  std::string_view Rest() const { return text_.substr(position_); }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

void SetStatementError(int32_t line, const char* message) {
  Process().statement_error.line = line;
  Process().statement_error.message = message;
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
std::string ResolveReference(const CModuleDatabase& database, std::string_view inner) {
  if (inner.starts_with("$")) return FindRecord(database, kTagGlobalVariable, inner.substr(1));
  if (inner.starts_with(":")) return EncodedDecimal(kTagLocalVariable, InternLocalName(inner));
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

std::optional<StatementList> SplitStatements(std::string_view text) {
  std::string copy;
  copy.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t') copy.push_back(c);
  }
  StatementList statements;
  int32_t number = 0;
  std::string_view all = copy;
  size_t line_begin = 0;
  while (line_begin < all.size()) {
    size_t line_end = all.find('\n', line_begin);
    if (line_end == std::string_view::npos) line_end = all.size();
    std::string_view line = all.substr(line_begin, line_end - line_begin);
    line_begin = line_end + 1;
    if (line.empty() || line.front() == '#') continue;
    size_t position = 0;
    while (true) {
      size_t open = line.find('(', position);
      if (open == std::string_view::npos) break;
      size_t close = line.find(')', open + 1);
      if (close == std::string_view::npos) break;
      position = close;
      PieceReader pieces(line.substr(open + 1, close - open - 1));
      std::string_view name = pieces.Next();
      if (name.empty()) continue;
      ++number;
      int32_t count = 0;
      std::string_view second = pieces.Next();
      if (!second.empty()) {
        // Each later comma opens a parameter, so an empty piece between two
        // parameters counts (and fails below); a trailing comma, which Python
        // allows in a tuple, does not.
        std::string_view following = pieces.Rest();
        count = 1;
        if (!following.empty()) {
          int64_t commas = 0;
          for (char c : following) commas += c == ',';
          count = static_cast<int32_t>(std::min<int64_t>(1 + commas + 1 - (following.back() == ',' ? 1 : 0),
                                                         kMaxStatementParameters + 1));
        }
      }
      if (count > kMaxStatementParameters) {
        SetStatementError(number, "Invalid Operation - Wrong Number of Parameters");
        return std::nullopt;
      }
      Statement& statement = statements.emplace_back();
      statement.name.assign(name);
      statement.parameters.reserve(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) {
        std::string_view piece = i == 0 ? second : pieces.Next();
        if (piece.empty()) {
          SetStatementError(number, "Invalid Operation - Lack of Parameters");
          return std::nullopt;
        }
        statement.parameters.emplace_back(piece);
      }
    }
  }
  return statements;
}

std::string OperationCode(std::string_view name) {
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
    const ModuleSystemNames* user = ActiveModuleSystemNames();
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

int32_t InternLocalName(std::string_view name) {
  auto& slots = Process().local_names;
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

std::string ResolveParameter(const CModuleDatabase& database, std::string_view text) {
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
    return ResolveReference(database, text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view());
  }
  if (IsNumber(text)) return std::string(text);
  if (text.find('|', 1) != std::string_view::npos) {
    uint64_t sum = 0;
    size_t begin = 0;
    while (begin <= text.size()) {
      size_t bar = text.find('|', begin);
      if (bar == std::string_view::npos) bar = text.size();
      if (bar > begin) sum += static_cast<uint64_t>(ParseInt64(ResolveParameter(database, text.substr(begin, bar - begin))));
      begin = bar + 1;
    }
    return Decimal(sum);
  }
  if (const ModuleSystemNames* user = ActiveModuleSystemNames()) {
    if (std::optional<int64_t> value = user->ConstantValue(text)) return Decimal(*value);
  }
  if (const ConstRow* row = FindConstantName(text)) return Decimal(row->value);
  if (const ConstRow* row = FindItemConstant(text)) return Decimal(static_cast<uint64_t>(row->value));
  if (const char* value = FindModuleConstant(text)) {
    std::string result = ResolveParameter(database, value);
    if (!result.empty()) return result;
  }
  if (std::optional<float> interval = FindIntervalByName(text)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(*interval));
    return buffer;
  }
  return {};
}

std::string ConvertModuleCodeToText(std::string_view text, CModuleDatabase& database) {
  std::optional<StatementList> statements = SplitStatements(text);
  if (!statements) {
    const ErrorState& error = Process().statement_error;
    return ErrorLineText(error.line, error.message);
  }
  ClearLocalNames();
  std::string result;
  int32_t number = 0;
  for (const Statement& statement : *statements) {
    ++number;
    std::string code = OperationCode(statement.name);
    if (code.empty()) {
      database.operation_count = number;
      return ErrorLineText(number, "Unknown Operation");
    }
    result += code;
    result += ' ';
    result += Decimal(statement.parameter_count());
    result += ' ';
    for (const std::string& parameter : statement.parameters) {
      std::string value = ResolveParameter(database, parameter);
      if (value.empty()) {
        database.operation_count = number;
        return ErrorLineText(number, "Unknown Paramter");
      }
      result += value;
      result += ' ';
    }
  }
  database.operation_count = number;
  return result;
}

}  // namespace zce
