#include "codec/parser.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <span>
#include <unordered_map>

#include "codec/additions.h"
#include "codec/format.h"
#include "codec/module_system.h"
#include "codec/render.h"
#include "codec/vocabulary.h"
#include "codec/conversion.h"
#include "model/database.h"
#include "model/near_words.h"
#include "model/numbers.h"
#include "model/quick_string.h"
#include "model/context.h"
#include "model/text_out.h"

namespace zce {
namespace {

template <class T>
std::string Decimal(T value) {
  // The longest 64-bit integer takes 20 characters, sign included, so the buffer suffices for
  // integers and the error code needs no check.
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
    // A backslash skips the character after it, so end can step past the end of the line; this is
    // why the test below is >= and not ==.
    size_t end = i + 1;
    while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
    if (end >= line.size()) continue;
    for (size_t j = i; j <= end; ++j) quoted[j] = true;
    // Continues after the closing quote, which would otherwise be taken as the opening of another
    // span.
    i = end;
  }
  return quoted;
}

// A piece as the statement holds it: blanks outside quotes removed, except
// that one blank is kept where blanks part two words (not around "|"), so
// that "reg1 5" is not read as "reg15".
std::string CleanPiece(std::string_view text, const std::vector<bool>& quoted, size_t offset) {
  // The mask covers the whole line while text is a part of it, so offset must be the place in the
  // line where text begins.
  std::string out;
  bool gap = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!quoted[offset + i] && IsBlank(c)) {
      // Stays false while nothing has been written, which drops leading blanks and makes
      // out.back() below valid. A gap at the end is never written, so trailing blanks go too.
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
  // Runs one step past the last character so that the final piece is closed as well. "a,,b" gives
  // three pieces with an empty one in the middle, and an empty text gives one empty piece.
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
  // Testing for a space is enough, as CleanPiece has already reduced blanks and tabs outside
  // quotes to single spaces.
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

std::string MalformedNumber(std::string_view text) {
  return "Invalid Parameter - Not an Integer \"" + std::string(text) + "\"";
}

void SetStatementError(ErrorState& error, int32_t line, const char* message) { error = {line, message, true}; }

using NameMap = std::unordered_map<std::string_view, const ConstRow*>;

// First row of each name, as a scan from row 0 finds it.
NameMap FirstRowByName(std::span<const ConstRow> table) {
  // Keys and values point into the table, which must therefore outlive the map.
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
    // Tested before the shift, which would push the top four bits out. Sixteen digits always fit;
    // a further digit after a nonzero leading one saturates.
    if (value > (std::numeric_limits<uint64_t>::max() >> 4)) return std::numeric_limits<uint64_t>::max();
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  return value;
}

// Whether a text is written as a number: a digit, or a sign or point before
// one, or what a float reader takes whole (inf, nan).
bool LooksNumeric(std::string_view text) {
  std::string_view rest = text;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
  if (!rest.empty() && ((rest[0] >= '0' && rest[0] <= '9') || rest[0] == '.')) return true;
  return IsNumber(text);
}

// The decimal text of a number as Python reads an integer: an optional sign
// with decimal digits (leading zeros too) or 0x with hexadecimal digits.
// Empty for anything else (floats, _, 0o, 0b); a value past 64 bits stays
// past them, for the range check.
std::string IntegerText(std::string_view text) {
  if (text.starts_with("0x")) {
    std::string_view digits = text.substr(2);
    if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) return {};
    return Decimal(ParseHex(digits));
  }
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return {};
  while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
  std::string out = negative && text != "0" ? "-" : "";
  out += text;
  return out;
}

// Whether the text, or one of its "|" pieces, is written as a number but is
// not one.
bool IsMalformedNumber(std::string_view text) {
  if (text.starts_with('"')) return false;
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t bar = std::min(text.find('|', begin), text.size());
    std::string_view piece = text.substr(begin, bar - begin);
    if (LooksNumeric(piece) && IntegerText(piece).empty()) return true;
    begin = bar + 1;
  }
  return false;
}

std::string FindRecord(const CModuleDatabase& database, int tag, std::string_view id) {
  const CModuleObject* record = FindById(database.CollectionForTag(tag), id);
  return record ? EncodedDecimal(tag, record->index) : std::string();
}

// Empty stands for "not found" because 0 is a valid value.
std::string ValueOf(const ConstRow* row) { return row ? Decimal(row->value) : std::string(); }

// How a reference's inner text is looked up.
enum class KeyForm { kWhole, kAfterPrefix };

// The key form says whether the stored id includes the prefix: "str_x" is looked up as it stands,
// "script_x" as "x".
struct ReferenceKind {
  std::string_view prefix;
  int tag;
  KeyForm key;
};

// The record kinds a reference names, by prefix, in three runs around the
// skill, attribute, proficiency and tableau prefixes.
constexpr ReferenceKind kBeforeSkills[] = {
    {"str_", kTagString, KeyForm::kWhole},         {"qstr_", kTagQuickString, KeyForm::kWhole},
    {"itm_", kTagItem, KeyForm::kWhole},           {"script_", kTagScript, KeyForm::kAfterPrefix},
    {"prsnt_", kTagPresentation, KeyForm::kWhole}, {"trp_", kTagTroop, KeyForm::kWhole},
    {"p_", kTagParty, KeyForm::kWhole},            {"fac_", kTagFaction, KeyForm::kWhole},
};
constexpr ReferenceKind kBeforeTableaus[] = {
    {"pt_", kTagPartyTemplate, KeyForm::kWhole}, {"mnu_", kTagMenu, KeyForm::kWhole},
    {"qst_", kTagQuest, KeyForm::kWhole},        {"psys_", kTagParticleSystem, KeyForm::kWhole},
};
constexpr ReferenceKind kRest[] = {
    {"snd_", kTagSound, KeyForm::kWhole},
    {"trac", kTagMusic, KeyForm::kWhole},  // only the first four letters of "track_" are compared
    {"anim_", kTagAnimation, KeyForm::kWhole},
    {"mesh_", kTagMesh, KeyForm::kWhole},
    {"mt_", kTagMissionTemplate, KeyForm::kAfterPrefix},
    {"scn_", kTagScene, KeyForm::kWhole},
    {"icon_", kTagMapIcon, KeyForm::kWhole},
    {"spr_", kTagSceneProp, KeyForm::kWhole},
};

// The lookup for the first kind whose prefix the inner text has; none when
// no kind matches.
std::optional<std::string> ResolveKind(std::span<const ReferenceKind> kinds, const CModuleDatabase& database,
                                       std::string_view inner) {
  for (const ReferenceKind& kind : kinds) {
    // A matching prefix settles the kind even when the record is missing. The caller then gets an
    // empty string, not nullopt, and tries no later kind.
    if (inner.starts_with(kind.prefix)) {
      return FindRecord(database, kind.tag, kind.key == KeyForm::kWhole ? inner : inner.substr(kind.prefix.size()));
    }
  }
  return std::nullopt;
}

// A tableau reference's id: every "tableau_" in it (not only the prefix)
// becomes "tab_".
std::string TableauKey(std::string_view inner) {
  std::string key;
  for (size_t i = 0; i < inner.size();) {
    if (inner.substr(i).starts_with("tableau_")) {
      key += "tab_";
      i += 8;
    } else {
      key += inner[i++];
    }
  }
  return key;
}

// Prefixes are tested in a fixed order; the first that matches decides.
std::string ResolveByName(const CModuleDatabase& database, std::string_view inner, ConversionContext& context) {
  // A quick string in the text form the writers use; the first of that text wins.
  if (inner.starts_with("@")) {
    if (database.quick_strings) {
      for (const CModuleQuickString& quick : *database.quick_strings) {
        if (quick.text == inner.substr(1)) return EncodedDecimal(kTagQuickString, quick.index);
      }
    }
    return {};
  }
  if (inner.starts_with("$")) {
    // A global that the build stored with its "$" is written as it stands.
    std::string found = FindRecord(database, kTagGlobalVariable, inner.substr(1));
    return found.empty() ? FindRecord(database, kTagGlobalVariable, inner) : found;
  }
  if (inner.starts_with(":")) return EncodedDecimal(kTagLocalVariable, InternLocalName(inner, context));
  if (std::optional<std::string> found = ResolveKind(kBeforeSkills, database, inner)) return *found;
  if (inner.starts_with("skl_")) {
    int number = FindSkillNumber(inner);
    return number < 0 ? std::string() : EncodedDecimal(kTagSkill, number);
  }
  if (inner.starts_with("ca_")) return ValueOf(FindConstByName(AttributeTable(), inner));
  if (inner.starts_with("wpt_")) return ValueOf(FindConstByName(ProficiencyTable(), inner));
  if (std::optional<std::string> found = ResolveKind(kBeforeTableaus, database, inner)) return *found;
  if (inner.starts_with("tableau_")) return FindRecord(database, kTagTableauMaterial, TableauKey(inner));
  return ResolveKind(kRest, database, inner).value_or(std::string());
}

// The first id of the list one edit from key; empty when none is.
std::string_view NearId(const RecordListBase* list, std::string_view key) {
  if (!list) return {};
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string& id = list->ObjectAt(i)->id;
    if (OneEditApart(id, key)) return id;
  }
  return {};
}

// The reference that a near id of the kind's list would be written as.
std::string NearReference(const CModuleDatabase& database, const ReferenceKind& kind, std::string_view inner) {
  const bool after = kind.key == KeyForm::kAfterPrefix;
  std::string_view id = NearId(database.CollectionForTag(kind.tag), after ? inner.substr(kind.prefix.size()) : inner);
  if (id.empty()) return {};
  std::string near(after ? kind.prefix : std::string_view());
  return near.append(id);
}

// Why a quoted reference resolved to nothing, for the error line: what is
// missing, and a known id one edit away.
std::string UnknownReferenceDetail(const CModuleDatabase& database, std::string_view inner) {
  std::string missing;
  std::string near;
  if (inner.starts_with("$")) {
    missing = "not in variables.txt";
    std::string_view id = NearId(database.CollectionForTag(kTagGlobalVariable), inner.substr(1));
    if (!id.empty()) near.append("$").append(id);
  } else if (inner.starts_with("tableau_")) {
    std::string_view id = NearId(database.CollectionForTag(kTagTableauMaterial), TableauKey(inner));
    if (id.starts_with("tab_")) near.append("tableau_").append(id.substr(4));
  } else {
    for (std::span<const ReferenceKind> kinds : {std::span<const ReferenceKind>(kBeforeSkills),
                                                 std::span<const ReferenceKind>(kBeforeTableaus),
                                                 std::span<const ReferenceKind>(kRest)}) {
      for (const ReferenceKind& kind : kinds) {
        if (inner.starts_with(kind.prefix)) near = NearReference(database, kind, inner);
      }
    }
  }
  std::string detail = missing;
  if (!near.empty()) detail.append(detail.empty() ? "" : "; ").append("did you mean \"").append(near).append("\"?");
  return detail;
}

// A record's numbered form ("trp_897", "$var_1165"), as the converter prints
// a record the module lacks or one whose id an earlier record holds: its index.
std::string ResolveNumbered(std::string_view inner) {
  for (int tag = kTagGlobalVariable; tag <= kLastTag; ++tag) {
    const std::string_view prefix = NumberedPrefix(tag);
    if (tag == kTagLocalVariable || prefix.empty() || !inner.starts_with(prefix)) continue;
    const std::string_view digits = inner.substr(prefix.size());
    uint32_t index = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    const bool canonical = !digits.empty() && (digits[0] != '0' || digits.size() == 1);
    if (ec == std::errc() && end == digits.data() + digits.size() && canonical && index <= kMaxTaggedIndex) {
      return EncodedDecimal(tag, index);
    }
  }
  return {};
}

std::string ResolveReference(const CModuleDatabase& database, std::string_view inner, ConversionContext& context) {
  std::string value = ResolveByName(database, inner, context);
  if (value.empty()) value = ResolveNumbered(inner);
  if (!value.empty() || !context.additions) return value;
  if (inner.starts_with("$")) {
    std::optional<int32_t> index = context.additions->Global(database, inner.substr(1));
    return index ? EncodedDecimal(kTagGlobalVariable, *index) : std::string();
  }
  if (inner.starts_with("@")) {
    return EncodedDecimal(kTagQuickString, context.additions->QuickString(database, inner.substr(1), context.code_page));
  }
  return value;
}

}  // namespace

bool ForEachStatement(std::string_view text, ErrorState& error, const std::function<bool(Statement&&)>& take) {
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
      while (at < pieces.size() && pieces[at].empty()) ++at;
      if (at == pieces.size()) continue;
      ++at;  // the name
      ++number;
      // Every piece after the name is a parameter; one trailing comma, which
      // Python allows in a tuple, adds none. An empty one would be dropped
      // silently, so it fails.
      size_t end = pieces.size();
      if (end > at && pieces.back().empty()) --end;
      const size_t count = end - at;
      if (count > static_cast<size_t>(kMaxStatementParameters)) {
        SetStatementError(error, number, "Invalid Operation - Wrong Number of Parameters");
        return false;
      }
      for (size_t i = at; i < end; ++i) {
        if (pieces[i].empty()) {
          SetStatementError(error, number, "Invalid Operation - Lack of Parameters");
          return false;
        }
      }
      Statement statement;
      statement.name = std::move(pieces[at - 1]);
      statement.parameters.reserve(count);
      for (size_t i = at; i < end; ++i) statement.parameters.push_back(std::move(pieces[i]));
      if (!take(std::move(statement))) return true;
    }
  }
  return true;
}

std::optional<StatementList> SplitStatements(std::string_view text, ErrorState& error) {
  StatementList statements;
  const bool split = ForEachStatement(text, error, [&](Statement&& statement) {
    statements.push_back(std::move(statement));
    return true;
  });
  if (!split) return std::nullopt;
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
    } else if (LooksNumeric(name)) {
      inner_code = IntegerText(name);
    }
    break;
  }
  if (flags.empty()) return inner_code;
  for (auto flag = flags.rbegin(); flag != flags.rend(); ++flag) {
    // Python's "|": a flag given twice is still one bit.
    uint64_t bits = static_cast<uint64_t>(ParseInt64(FindOperationCode(*flag))) |
                    static_cast<uint64_t>(ParseInt64(inner_code));
    inner_code = Decimal(static_cast<int64_t>(bits));
  }
  return inner_code;
}

int32_t InternLocalName(std::string_view name, ConversionContext& context) {
  auto& slots = context.local_names;
  // Slots fill from the front without gaps, so the first empty one proves that the name is new.
  // After a clear, the names :a, :b, :a get 0, 1, 0.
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
  const bool has_bar = text.find('|') != std::string_view::npos;
  if (text.starts_with("0x") && !has_bar) return IntegerText(text);
  if (text.starts_with("itp_type")) return ValueOf(FindConstByName(ItemTypeTable(), text));
  if (text.starts_with("key_")) return ValueOf(FindConstByName(KeyCodeTable(), text));
  if (text.starts_with("gk_")) return ValueOf(FindConstByName(GameKeyTable(), text));
  if (!text.empty() && text.front() == '"' && text.back() == '"') {
    return ResolveReference(database, text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view(), context);
  }
  if (!has_bar && LooksNumeric(text)) return IntegerText(text);
  if (text.find('|', 1) != std::string_view::npos) {
    if (IsMalformedNumber(text)) return {};
    uint64_t bits = 0;
    size_t begin = 0;
    while (begin <= text.size()) {
      size_t bar = text.find('|', begin);
      if (bar == std::string_view::npos) bar = text.size();
      if (bar > begin) {
        std::string piece = ResolveParameter(database, text.substr(begin, bar - begin), context);
        // A piece past 64 bits is handed on for the range check, not cut.
        if (!FitsInt64(piece)) return piece;
        bits |= static_cast<uint64_t>(ParseInt64(piece));
      }
      begin = bar + 1;
    }
    return Decimal(bits);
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

// "Unknown Paramter" naming the parameter as written, and for a quoted
// reference what is missing or the near id.
std::string UnknownParameterMessage(const CModuleDatabase& database, std::string_view parameter) {
  std::string message = "Unknown Paramter " + std::string(parameter);
  if (parameter.size() >= 2 && parameter.front() == '"' && parameter.back() == '"') {
    std::string detail = UnknownReferenceDetail(database, parameter.substr(1, parameter.size() - 2));
    if (!detail.empty()) message += ": " + detail;
  }
  return message;
}

// Whether text holds anything but blanks, line breaks and comment lines.
bool HasContent(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    // The carriage return counts as blank here, so an empty line with a Windows line ending is not
    // content.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos && line[first] != '#') return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

ConversionResult ConvertToText(std::string_view text, const CModuleDatabase& database, ConversionContext& context) {
  // Split once to check, then again to convert, one statement at a time:
  // the statements are never held all at once.
  int32_t found = 0;
  ErrorState error;
  if (!ForEachStatement(text, error, [&](Statement&&) { return ++found, true; })) {
    return ConversionResult::Failure(error.line, error.message);
  }
  if (found == 0 && HasContent(text)) return ConversionResult::Failure(1, "No Statement Found");
  context.ClearLocalNames();
  ConversionResult result;
  int32_t number = 0;
  auto fail = [&](std::string message) { return ConversionResult::Failure(number, std::move(message)); };
  auto convert = [&](const Statement& statement) -> std::optional<ConversionResult> {
    ++number;
    std::string code = OperationCode(statement.name, context.module_system);
    if (IsMalformedNumber(statement.name)) return fail(MalformedNumber(statement.name));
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
      if (IsMalformedNumber(parameter)) return fail(MalformedNumber(parameter));
      std::string value = ResolveParameter(database, parameter, context);
      if (value.empty()) return fail(UnknownParameterMessage(database, parameter));
      // A number no operand can hold would reach the game as another one.
      if (!IsDecimalInteger(value)) return fail("Invalid Parameter - Not a Decimal Number " + parameter);
      if (!FitsInt64(value)) return fail(kNumberOutOfRange);
      result.text += value;
      result.text += ' ';
    }
    return std::nullopt;
  };
  std::optional<ConversionResult> failed;
  ForEachStatement(text, error, [&](Statement&& statement) {
    failed = convert(statement);
    return !failed;
  });
  if (failed) return std::move(*failed);
  result.operation_count = number;
  return result;
}

std::string ConvertModuleCodeToText(std::string_view text, const CModuleDatabase& database,
                                    ConversionContext& context) {
  // The message and statement number of a failed result are dropped here; callers that need them
  // must use ConvertToText.
  return ConvertToText(text, database, context).text;
}

}  // namespace zce
