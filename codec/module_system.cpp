/*
 * Learns the names of a user's module system from its Python headers and answers lookups between
 * names and numbers. LoadModuleSystemNames reads the files line by line into assignments and
 * operation forms, then hands them to the ModuleSystemNames constructor, which builds the lookup
 * tables in one go. The order inside that constructor matters, because later tables consult or
 * point into earlier ones. Nothing is evaluated as Python: only plain integer assignments that
 * start at the first column count, and other lines are passed over. Where the user's files name an
 * opcode differently from the built-in table, the tables are arranged so that printed names read
 * back as the same opcode.
 */
#include "codec/module_system.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <iterator>
#include <limits>

#include "codec/operations.h"
#include "model/frames.h"
#include "model/load_failure.h"
#include "model/module_text.h"
#include "model/platform.h"

namespace zce {
namespace {

// Plain ASCII ranges, so the result does not depend on the locale.
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view line, size_t& i) {
  while (i < line.size() && IsBlank(line[i])) ++i;
}

// `name = [+-]digits|0xhex [# comment]`, nothing else; *comment (when
// given) is where the comment starts, or the line's size.
std::optional<Assignment> ReadAssignmentLine(std::string_view line, size_t* comment = nullptr) {
  size_t i = 0;
  // An indented line fails here, so assignments inside a Python block are not taken.
  if (line.empty() || !IsNameStart(line[0])) return std::nullopt;
  while (i < line.size() && IsNameChar(line[i])) ++i;
  std::string_view name = line.substr(0, i);
  SkipBlanks(line, i);
  if (i >= line.size() || line[i] != '=') return std::nullopt;
  ++i;
  SkipBlanks(line, i);
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
    negative = line[i] == '-';
    ++i;
    SkipBlanks(line, i);
  }
  int base = 10;
  // A prefix without digits, as in "x = 0x", leaves from_chars nothing to read and the line is
  // rejected below.
  if (line.substr(i).starts_with("0x") || line.substr(i).starts_with("0X")) {
    base = 16;
    i += 2;
  }
  uint64_t magnitude = 0;
  const char* begin = line.data() + i;
  const char* end = line.data() + line.size();
  auto [stop, ec] = std::from_chars(begin, end, magnitude, base);
  if (ec != std::errc() || stop == begin) return std::nullopt;  // no digits, or more than 64 bits
  if (*begin == '+' || *begin == '-') return std::nullopt;       // from_chars takes a second sign
  i = static_cast<size_t>(stop - line.data());
  SkipBlanks(line, i);
  // Anything but a comment after the number means an expression: "a = 1 + 2" stops at the plus and
  // is rejected, rather than read as 1.
  if (i < line.size() && line[i] != '#') return std::nullopt;
  if (comment) *comment = i;
  // The sign is applied in unsigned arithmetic, so that "-9223372036854775808" fits: its magnitude
  // is exactly 2^63, the largest one allowed after a minus. An unsigned magnitude above the signed
  // range wraps, so 0xFFFFFFFFFFFFFFFF becomes -1.
  int64_t value;
  if (negative) {
    if (magnitude > uint64_t{1} << 63) return std::nullopt;
    value = static_cast<int64_t>(~magnitude + 1);
  } else {
    value = static_cast<int64_t>(magnitude);
  }
  return Assignment{std::string(name), value};
}

// Calls visit with every line of a Python source text, without its line end
// (and the text without a byte-order mark).
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (size_t position = 0; position < text.size();) {
    const size_t begin = position;
    NextLine(text, position);
    std::string_view line = text.substr(begin, position - begin);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    visit(line);
  }
}

// The last assignment of every name, in file order: what Python leaves bound.
std::vector<const Assignment*> LastDefinitions(const std::vector<Assignment>& all) {
  // For A=1, B=2, A=3 the map ends with A at index 2 and B at index 1, so the second loop keeps
  // B=2, then A=3. The pointers returned lead into the caller's vector, which must outlive them
  // and not grow.
  std::unordered_map<std::string_view, size_t> last;
  for (size_t i = 0; i < all.size(); ++i) last[all[i].name] = i;
  std::vector<const Assignment*> kept;
  for (size_t i = 0; i < all.size(); ++i) {
    if (last[all[i].name] == i) kept.push_back(&all[i]);
  }
  return kept;
}

// Text that does not start with a digit gives 0.
uint32_t ParseCode(const char* text) {
  uint32_t code = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), code);
  return code;
}

struct FormWord {
  std::string_view word;
  ParameterRule rule;
};

constexpr FormWord kFormWords[] = {
#define FORM_WORD(word, rule) {word, ParameterRule::rule},
#include "tables/form_words.def"
#undef FORM_WORD
};
// Ties the table to its expected size: a row added to or removed from form_words.def needs this
// number changed too.
static_assert(std::size(kFormWords) == 28);

// The match is exact, case included; an unknown word gives no rule rather than an error.
ParameterRule FormWordRule(std::string_view word) {
  for (const FormWord& row : kFormWords) {
    if (row.word == word) return row.rule;
  }
  return ParameterRule::kNone;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A parameter word without blanks and without the <> and [] around it.
std::string_view BareWord(std::string_view word) {
  word = Trimmed(word);
  // Peels one pair at a time, so "[<troop_id>]" becomes "<troop_id>" and then "troop_id". A
  // bracket without its partner stays.
  while (word.size() >= 2 && ((word.front() == '<' && word.back() == '>') || (word.front() == '[' && word.back() == ']'))) {
    word = Trimmed(word.substr(1, word.size() - 2));
  }
  return word;
}

// The comment's first parenthesised text split at its commas, when it opens with a name.
std::optional<std::vector<std::string>> FormParameters(std::string_view comment) {
  // For "# (op_name,<x>,[<y>])" the result is "x" and "y"; the leading name is dropped and not
  // compared with the assigned one. An unclosed parenthesis gives none.
  const size_t open = comment.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  // Depth is tracked so that an inner pair does not end the form early; the split below still cuts
  // at every comma, inner ones included.
  int depth = 0;
  size_t close = open;
  for (; close < comment.size(); ++close) {
    if (comment[close] == '(') ++depth;
    if (comment[close] == ')' && --depth == 0) break;
  }
  if (close >= comment.size()) return std::nullopt;
  std::string_view inside = comment.substr(open + 1, close - open - 1);
  std::vector<std::string_view> parts;
  for (size_t begin = 0;;) {
    const size_t comma = inside.find(',', begin);
    parts.push_back(inside.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  const std::string_view first = Trimmed(parts.front());
  // Tells a form from an ordinary remark: "(see above, twice)" is refused because its first part
  // contains a blank.
  if (first.empty() || !IsNameStart(first.front()) || !std::all_of(first.begin(), first.end(), IsNameChar)) {
    return std::nullopt;
  }
  std::vector<std::string> parameters;
  for (size_t i = 1; i < parts.size(); ++i) parameters.emplace_back(BareWord(parts[i]));
  return parameters;
}

bool HasProcessScript(const std::filesystem::path& folder, std::error_code& ec) {
  // A folder that cannot be listed ends the loop and gives false, with the reason left in ec.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = PathToUtf8(it->path().filename());
    if (name.starts_with("process_") && name.ends_with(".py")) return true;
  }
  return false;
}

// Whether the script writes an entry with "%d 0 " % entry and never takes
// the entry apart (entry[...]) for a modifier.
bool WritesPlainItems(std::string_view script) {
  // Given "%d 0 "%item, the entry name is "item", and the whole script is then searched for
  // "item[". One occurrence that passes is enough for true; a failing one only moves the search
  // on.
  for (std::string_view quote : {"\"%d 0 \"", "'%d 0 '"}) {
    for (size_t at = script.find(quote); at != std::string_view::npos; at = script.find(quote, at + 1)) {
      size_t i = at + quote.size();
      while (i < script.size() && IsBlank(script[i])) ++i;
      if (i >= script.size() || script[i] != '%') continue;
      ++i;
      while (i < script.size() && (IsBlank(script[i]) || script[i] == '(')) ++i;
      size_t end = i;
      while (end < script.size() && IsNameChar(script[end])) ++end;
      if (end == i) continue;
      const std::string entry(script.substr(i, end - i));
      if (script.find(entry + "[") == std::string_view::npos) return true;
    }
  }
  return false;
}

// Numbers each set of names so per-thread caches know when to rebuild.
std::atomic<uint64_t> next_generation{1};

}  // namespace

std::vector<Assignment> ReadAssignments(std::string_view text) {
  std::vector<Assignment> result;
  ForEachLine(text, [&](std::string_view line) {
    if (std::optional<Assignment> assignment = ReadAssignmentLine(line)) result.push_back(std::move(*assignment));
  });
  return result;
}

// The form is looked for only in the comment of a line that is itself a valid assignment, so each
// form carries the name and value it was written beside.
std::vector<OperationForm> ReadOperationForms(std::string_view text) {
  std::vector<OperationForm> result;
  ForEachLine(text, [&](std::string_view line) {
    size_t comment = 0;
    std::optional<Assignment> assignment = ReadAssignmentLine(line, &comment);
    if (!assignment) return;
    if (std::optional<std::vector<std::string>> parameters = FormParameters(line.substr(comment))) {
      result.push_back(OperationForm{std::move(assignment->name), assignment->value, std::move(*parameters)});
    }
  });
  return result;
}

ModuleSystemBuild ReadModuleSystemBuild(const std::filesystem::path& folder) {
  ModuleSystemBuild build;
  std::error_code ec;
  build.process_scripts = HasProcessScript(folder, ec);
  // Without process scripts troop_items_only is left at its default, as it is when
  // process_troops.py is absent or cannot be read.
  if (!build.process_scripts) return build;
  const std::filesystem::path troops = folder / "process_troops.py";
  if (std::filesystem::is_regular_file(troops, ec)) {
    if (std::optional<std::string> script = ReadModuleText(troops, nullptr)) build.troop_items_only = WritesPlainItems(*script);
  }
  return build;
}

// Takes a fresh generation number, from 1 up, so that a per-thread cache built for another set of
// names is dropped; InfoFor uses 0 for having no user names.
ModuleSystemNames::ModuleSystemNames(const std::vector<Assignment>& operations,
                                     const std::vector<Assignment>& constants, const std::vector<Assignment>& headers,
                                     const std::vector<OperationForm>& forms, ModuleSystemBuild build)
    : build_(build), generation_(next_generation++) {
  // Operations: every name of the header is accepted as input; a code is
  // printed with the header's first name unless one of its names is ours.
  std::unordered_map<uint32_t, std::vector<std::string_view>> names_by_code;
  for (const Assignment* op : LastDefinitions(operations)) {
    // Opcodes are 32-bit unsigned, so a value outside that range is skipped before the cast could
    // turn it into another opcode.
    if (op->value < 0 || op->value > int64_t{std::numeric_limits<uint32_t>::max()}) continue;
    if (op->name == "neg" || op->name == "this_or_next") continue;  // flag bits, not opcodes
    const uint32_t code = static_cast<uint32_t>(op->value);
    code_by_name_.emplace(op->name, code);
    names_by_code[code].push_back(op->name);
  }
  for (const auto& [code, names] : names_by_code) {
    if (code == kNegFlag || code == kThisOrNextFlag) continue;  // printed as flags
    const char* ours = FindOperationName(code);
    // No entry is stored here, and the printer then falls back to the built-in name, which the
    // header also understands.
    if (ours && std::find(names.begin(), names.end(), ours) != names.end()) continue;
    name_by_code_.emplace(code, std::string(names.front()));
  }
  // A built-in name that the header gives to another opcode would read back
  // as that one; where the header has no name for ours, print the number.
  for (const TextPair& row : OperationRows()) {
    const uint32_t code = ParseCode(row.value);
    if (code == kNegFlag || code == kThisOrNextFlag) continue;
    // Skips rows whose name is not the one printed for the code, and codes the header names
    // itself, which the loop above has settled.
    if (FindOperationName(code) != row.name || names_by_code.count(code)) continue;
    auto it = code_by_name_.find(row.name);
    // An empty name tells the printer to use the number. If the built-in name of opcode 100 is
    // given to 200 by the header, and the header has no name for 100, then 100 is printed as
    // "100".
    if (it != code_by_name_.end() && it->second != code) name_by_code_.emplace(code, std::string());
  }

  // The vector is filled completely before the next loop takes c_str() pointers into it; growing
  // it afterwards could leave those pointers dangling.
  for (const Assignment* constant : LastDefinitions(constants)) constants_.push_back(*constant);
  for (const Assignment& constant : constants_) {
    constant_by_name_.emplace(constant.name, constant.value);
    search_rows_.push_back(ConstRow{constant.name.c_str(), constant.value});
  }
  // Headers may define a name more than once (and several headers the same
  // name); any of their values counts.
  for (const Assignment& assignment : headers) header_values_.emplace(assignment.name, assignment.value);
  for (const ConstRow& row : ConstantNameTable()) {
    if (constant_by_name_.count(row.name)) continue;  // the user's row came first, or its value differs
    // A built-in constant is offered only when the user's headers give that name the same value,
    // so a name missing there is not used.
    if (Defines(row.name, row.value)) search_rows_.push_back(row);
  }
  // Built last of the constant tables, since it needs search_rows_ complete.
  slots_ = std::make_unique<const SlotNames>(search_rows_);

  // A form counts for the value its name keeps; the first form of a code decides.
  std::unordered_map<std::string_view, int64_t> last_value;
  // With "op = 5" followed by "op = 6", Python keeps 6, so a form written beside the 5 is ignored
  // below.
  for (const Assignment* op : LastDefinitions(operations)) last_value.emplace(op->name, op->value);
  for (const OperationForm& form : forms) {
    auto it = last_value.find(form.name);
    if (it == last_value.end() || it->second != form.value) continue;
    if (form.value < 0 || form.value > int64_t{std::numeric_limits<uint32_t>::max()}) continue;
    auto [rules, added] = form_rules_.try_emplace(static_cast<uint32_t>(form.value));
    // The code is claimed even if its first form yields no rule, so a later form cannot take its
    // place.
    if (!added) continue;
    rules->second.fill(ParameterRule::kNone);
    // Parameters beyond the fixed rule array are ignored.
    for (size_t i = 0; i < form.parameters.size() && i < rules->second.size(); ++i) {
      rules->second[i] = FormWordRule(form.parameters[i]);
    }
  }
  // Entries without any rule go only now, after all forms are seen; dropping them earlier would
  // let a second form of the same code in. FormRule answers kNone either way.
  std::erase_if(form_rules_, [](const auto& entry) {
    return std::all_of(entry.second.begin(), entry.second.end(), [](ParameterRule r) { return r == ParameterRule::kNone; });
  });
}

// The code is expected without its flag bits, as InfoFor passes it.
ParameterRule ModuleSystemNames::FormRule(uint32_t code, int32_t index) const {
  if (index < 0 || index >= kMaxParameters) return ParameterRule::kNone;
  auto it = form_rules_.find(code);
  return it == form_rules_.end() ? ParameterRule::kNone : it->second[static_cast<size_t>(index)];
}

bool ModuleSystemNames::Defines(std::string_view name, int64_t value) const {
  // A name among the module constants is settled by that value alone; the headers are asked only
  // when it is not there, and then any of their values will do.
  if (auto it = constant_by_name_.find(name); it != constant_by_name_.end()) return it->second == value;
  auto [begin, end] = header_values_.equal_range(name);
  return std::any_of(begin, end, [&](const auto& entry) { return entry.second == value; });
}

// Null means the built-in name applies, an empty string means the number is to be printed.
const std::string* ModuleSystemNames::OperationName(uint32_t code) const {
  auto it = name_by_code_.find(code);
  return it == name_by_code_.end() ? nullptr : &it->second;
}

// Knows each accepted header name, including aliases that are not printed. The two flag names are
// not in the table and give none.
std::optional<uint32_t> ModuleSystemNames::OperationCode(std::string_view name) const {
  auto it = code_by_name_.find(name);
  if (it == code_by_name_.end()) return std::nullopt;
  return it->second;
}

// Looks only at the module constants; a name defined just in a header gives none.
std::optional<int64_t> ModuleSystemNames::ConstantValue(std::string_view name) const {
  auto it = constant_by_name_.find(name);
  if (it == constant_by_name_.end()) return std::nullopt;
  return it->second;
}

// Returns either the complete set of names or the first failure met with its path; a partly read
// folder does not yield names.
std::variant<std::unique_ptr<ModuleSystemNames>, ModuleSystemFailure> LoadModuleSystemNames(
    const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return ModuleSystemFailure{PathToUtf8(folder), "is not a folder"};
  auto read = [](const fs::path& path, std::vector<Assignment>& out,
                 std::vector<OperationForm>* forms = nullptr) -> std::optional<ModuleSystemFailure> {
    LoadFailure failure;
    std::optional<std::string> text = ReadModuleText(path, &failure);
    if (!text) return ModuleSystemFailure{PathToUtf8(path), failure.Reason()};
    out = ReadAssignments(*text);
    if (forms) *forms = ReadOperationForms(*text);
    return std::nullopt;
  };
  // Index 0 holds the operations and index 1 the constants, matching kRequired; forms are
  // collected for the first file only.
  std::vector<Assignment> required[2];
  std::vector<OperationForm> forms;
  const char* const kRequired[2] = {"header_operations.py", "module_constants.py"};
  for (int i = 0; i < 2; ++i) {
    const fs::path path = folder / kRequired[i];
    if (!fs::exists(path, ec)) return ModuleSystemFailure{PathToUtf8(path), "is missing"};
    if (std::optional<ModuleSystemFailure> failure = read(path, required[i], i == 0 ? &forms : nullptr)) return *failure;
    // A file that can be read but gives no assignment counts as a failure, as its tables would be
    // empty.
    if (required[i].empty()) return ModuleSystemFailure{PathToUtf8(path), "holds no `name = integer` assignment"};
  }
  std::vector<fs::path> header_files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = PathToUtf8(it->path().filename());
    // The pattern also matches header_operations.py, so its assignments are among the header
    // values as well.
    if (name.starts_with("header_") && name.ends_with(".py")) header_files.push_back(it->path());
  }
  // An error partway through the listing would leave some headers out unnoticed, so it fails the
  // load.
  if (ec) return ModuleSystemFailure{PathToUtf8(folder), "could not be listed"};
  // Directory order is unspecified; sorting makes the order of header values, and which unreadable
  // file is reported first, repeatable.
  std::sort(header_files.begin(), header_files.end());
  std::vector<Assignment> headers;
  for (const fs::path& path : header_files) {
    std::vector<Assignment> assignments;
    if (std::optional<ModuleSystemFailure> failure = read(path, assignments)) return *failure;
    std::move(assignments.begin(), assignments.end(), std::back_inserter(headers));
  }
  auto names = std::make_unique<ModuleSystemNames>(required[0], required[1], headers, forms, ReadModuleSystemBuild(folder));
  names->holds_my_mod_set = fs::is_regular_file(folder / "module_my_mod_set.py", ec);
  names->folder = folder;
  return names;
}

}  // namespace zce
