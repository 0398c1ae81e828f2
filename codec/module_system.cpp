#include "codec/module_system.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <iterator>
#include <limits>

#include "codec/operations.h"
#include "model/platform.h"
#include "model/text_reader.h"

namespace zce {
namespace {

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view line, size_t& i) {
  while (i < line.size() && IsBlank(line[i])) ++i;
}

// `name = [+-]digits|0xhex [# comment]`, nothing else.
std::optional<Assignment> ReadAssignmentLine(std::string_view line) {
  size_t i = 0;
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
  if (i < line.size() && line[i] != '#') return std::nullopt;
  int64_t value;
  if (negative) {
    if (magnitude > uint64_t{1} << 63) return std::nullopt;
    value = static_cast<int64_t>(~magnitude + 1);
  } else {
    value = static_cast<int64_t>(magnitude);
  }
  return Assignment{std::string(name), value};
}

// The last assignment of every name, in file order: what Python leaves bound.
std::vector<const Assignment*> LastDefinitions(const std::vector<Assignment>& all) {
  std::unordered_map<std::string_view, size_t> last;
  for (size_t i = 0; i < all.size(); ++i) last[all[i].name] = i;
  std::vector<const Assignment*> kept;
  for (size_t i = 0; i < all.size(); ++i) {
    if (last[all[i].name] == i) kept.push_back(&all[i]);
  }
  return kept;
}

uint32_t ParseCode(const char* text) {
  uint32_t code = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), code);
  return code;
}

// Numbers each set of names so per-thread caches know when to rebuild.
std::atomic<uint64_t> next_generation{1};

}  // namespace

std::vector<Assignment> ReadAssignments(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Assignment> result;
  for (size_t position = 0; position < text.size();) {
    const size_t begin = position;
    NextLine(text, position);
    std::string_view line = text.substr(begin, position - begin);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (std::optional<Assignment> assignment = ReadAssignmentLine(line)) result.push_back(std::move(*assignment));
  }
  return result;
}

ModuleSystemNames::ModuleSystemNames(const std::vector<Assignment>& operations,
                                     const std::vector<Assignment>& constants, const std::vector<Assignment>& headers)
    : generation_(next_generation++) {
  // Operations: every name of the header is accepted as input; a code is
  // printed with the header's first name unless one of its names is ours.
  std::unordered_map<uint32_t, std::vector<std::string_view>> names_by_code;
  for (const Assignment* op : LastDefinitions(operations)) {
    if (op->value < 0 || op->value > int64_t{std::numeric_limits<uint32_t>::max()}) continue;
    if (op->name == "neg" || op->name == "this_or_next") continue;  // flag bits, not opcodes
    const uint32_t code = static_cast<uint32_t>(op->value);
    code_by_name_.emplace(op->name, code);
    names_by_code[code].push_back(op->name);
  }
  for (const auto& [code, names] : names_by_code) {
    if (code == kNegFlag || code == kThisOrNextFlag) continue;  // printed as flags
    const char* ours = FindOperationName(code);
    if (ours && std::find(names.begin(), names.end(), ours) != names.end()) continue;
    name_by_code_.emplace(code, std::string(names.front()));
  }
  // A built-in name that the header gives to another opcode would read back
  // as that one; where the header has no name for ours, print the number.
  for (const TextPair& row : OperationRows()) {
    const uint32_t code = ParseCode(row.value);
    if (code == kNegFlag || code == kThisOrNextFlag) continue;
    if (FindOperationName(code) != row.name || names_by_code.count(code)) continue;
    auto it = code_by_name_.find(row.name);
    if (it != code_by_name_.end() && it->second != code) name_by_code_.emplace(code, std::string());
  }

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
    if (Defines(row.name, row.value)) search_rows_.push_back(row);
  }
  slots_ = std::make_unique<const SlotNames>(search_rows_);
}

bool ModuleSystemNames::Defines(std::string_view name, int64_t value) const {
  if (auto it = constant_by_name_.find(name); it != constant_by_name_.end()) return it->second == value;
  auto [begin, end] = header_values_.equal_range(name);
  return std::any_of(begin, end, [&](const auto& entry) { return entry.second == value; });
}

const std::string* ModuleSystemNames::OperationName(uint32_t code) const {
  auto it = name_by_code_.find(code);
  return it == name_by_code_.end() ? nullptr : &it->second;
}

std::optional<uint32_t> ModuleSystemNames::OperationCode(std::string_view name) const {
  auto it = code_by_name_.find(name);
  if (it == code_by_name_.end()) return std::nullopt;
  return it->second;
}

std::optional<int64_t> ModuleSystemNames::ConstantValue(std::string_view name) const {
  auto it = constant_by_name_.find(name);
  if (it == constant_by_name_.end()) return std::nullopt;
  return it->second;
}

std::variant<std::unique_ptr<ModuleSystemNames>, ModuleSystemFailure> LoadModuleSystemNames(
    const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return ModuleSystemFailure{PathToUtf8(folder), "is not a folder"};
  auto read = [](const fs::path& path, std::vector<Assignment>& out) -> std::optional<ModuleSystemFailure> {
    LoadFailure failure;
    std::optional<std::string> text = ReadModuleText(path, &failure);
    if (!text) return ModuleSystemFailure{PathToUtf8(path), failure.Reason()};
    out = ReadAssignments(*text);
    return std::nullopt;
  };
  std::vector<Assignment> required[2];
  const char* const kRequired[2] = {"header_operations.py", "module_constants.py"};
  for (int i = 0; i < 2; ++i) {
    const fs::path path = folder / kRequired[i];
    if (!fs::exists(path, ec)) return ModuleSystemFailure{PathToUtf8(path), "is missing"};
    if (std::optional<ModuleSystemFailure> failure = read(path, required[i])) return *failure;
    if (required[i].empty()) return ModuleSystemFailure{PathToUtf8(path), "holds no `name = integer` assignment"};
  }
  std::vector<fs::path> header_files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = PathToUtf8(it->path().filename());
    if (name.starts_with("header_") && name.ends_with(".py")) header_files.push_back(it->path());
  }
  if (ec) return ModuleSystemFailure{PathToUtf8(folder), "could not be listed"};
  std::sort(header_files.begin(), header_files.end());
  std::vector<Assignment> headers;
  for (const fs::path& path : header_files) {
    std::vector<Assignment> assignments;
    if (std::optional<ModuleSystemFailure> failure = read(path, assignments)) return *failure;
    std::move(assignments.begin(), assignments.end(), std::back_inserter(headers));
  }
  auto names = std::make_unique<ModuleSystemNames>(required[0], required[1], headers);
  names->holds_my_mod_set = fs::is_regular_file(folder / "module_my_mod_set.py", ec);
  names->folder = folder;
  return names;
}

}  // namespace zce
