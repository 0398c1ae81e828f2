/*
 * Gives the operation blocks of a module's text files textual addresses, and cuts a block out of
 * its file or puts it back by byte offset. A table of block kinds names the file, the address
 * fields and the locating function. ReadBlockFile runs the locator, numbers ids that repeat and
 * maps the found offsets to raw bytes, which BlockFile's methods then slice. ParseBlockAddress
 * rebuilds typed text through the same AddressOf that ReadBlockFile uses, so BlockFile::Find can
 * compare plain strings. The last functions append lines to the variables and quick string texts
 * and replace a file with a backup.
 */
#include "files/blocks.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>

#include "files/assets/map_icons.h"
#include "files/assets/scene_props.h"
#include "files/assets/tableau_materials.h"
#include "files/code/dialogs.h"
#include "files/code/menus.h"
#include "files/code/mission_templates.h"
#include "files/code/presentations.h"
#include "files/code/scripts.h"
#include "files/code/simple_triggers.h"
#include "files/code/triggers.h"
#include "files/entities/items.h"
#include "model/module_text.h"
#include "model/output.h"
#include "model/platform.h"

namespace zce {

namespace {

using enum RecordKey;

// A row of the .def file expands to one BlockKind, its arguments in the order of the struct's
// members. Row order counts: KindNames and BlockFiles list in it, and ReadBlockFile runs the
// locator of the first row that names the file, so rows that share a file need a locator that
// finds the blocks of them all.
constexpr BlockKind kBlockKinds[] = {
#define BLOCK_KIND(name, file, key, fields, locate) {name, file, key, fields, locate},
#include "files/tables/block_kinds.def"
#undef BLOCK_KIND
};
// A row added to or taken from the table has to be matched here, or the build stops.
static_assert(std::size(kBlockKinds) == 12);

constexpr std::string_view kConditions = "conditions";
constexpr std::string_view kConsequences = "consequences";

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// from_chars alone would take a minus sign, which AllDigits rules out first. A value past int32_t
// gives nothing: "2147483647" reads, "2147483648" does not. Leading zeros pass, so "007" is 7.
std::optional<int32_t> ReadNumber(std::string_view text) {
  int32_t value = 0;
  if (!AllDigits(text)) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "#N" ends the id of the N-th record of an id that repeats.
struct RepeatedId {
  std::string id;
  int32_t nth = 1;
};

// Cuts at the last '#', and only when a number above zero follows: "a#2" gives "a" and 2, while
// "a#0", "a#x" and "a" come back whole with 1.
RepeatedId SplitRepeat(std::string_view text) {
  const size_t hash = text.rfind('#');
  if (hash != std::string_view::npos) {
    if (std::optional<int32_t> nth = ReadNumber(text.substr(hash + 1)); nth && *nth > 0) {
      return {std::string(text.substr(0, hash)), *nth};
    }
  }
  return {std::string(text), 1};
}

// The first of an id goes without "#1", unless the id itself ends as a
// repeat would.
std::string FormatRepeat(std::string_view id, int32_t nth) {
  std::string text(id);
  // SplitRepeat shortens the id just when its own end looks like a repeat. The first record named
  // "a#2" therefore becomes "a#2#1", which keeps it apart from the second record named "a",
  // written "a#2".
  if (nth > 1 || SplitRepeat(id).id.size() != id.size()) {
    text += '#';
    text += std::to_string(nth);
  }
  return text;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string_view PartName(BlockPart part) { return part == BlockPart::kConditions ? kConditions : kConsequences; }

const BlockKind* KindNamed(std::string_view name) {
  for (const BlockKind& kind : kBlockKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

std::string KindNames() {
  std::string names;
  for (const BlockKind& kind : kBlockKinds) names += (names.empty() ? "" : ", ") + std::string(kind.name);
  return names;
}

// The kind of a block the file's locator found.
const BlockKind* KindOf(std::string_view file, const BlockPlace& place) {
  for (const BlockKind& kind : kBlockKinds) {
    // A file can hold one kind with options and one without; a place with a negative option
    // belongs to the latter. Two rows with the same file and the same answer could not be told
    // apart: the first would win.
    if (kind.file == file && ((kind.fields & kOptionField) != 0) == (place.option >= 0)) return &kind;
  }
  return nullptr;
}

// Writes the fields in the order option, trigger, part. BlockKind::Syntax and ParseBlockAddress
// depend on that order too, so a new field has to take the same spot in all three. Records of a
// by-index kind are told apart by their number, so record_nth goes unused for them.
std::string AddressOf(const BlockKind& kind, const BlockPlace& place, int32_t record_nth, int32_t option_nth) {
  std::string text(kind.name);
  text += ':';
  text += kind.key == kById ? FormatRepeat(place.record_id, record_nth) : std::to_string(place.record);
  auto field = [&text](std::string_view value) {
    text += ':';
    text += value;
  };
  if (kind.fields & kOptionField) field(FormatRepeat(place.option_id, option_nth));
  if (kind.fields & kTriggerField) field(std::to_string(place.trigger));
  if (kind.fields & kPartField) field(PartName(place.part));
  return text;
}

// Offsets in the text as read (line ends made "\r\n", cut at a zero byte)
// turned into offsets in the bytes on disk.
class RawOffsets {
 public:
  // Builds one raw offset for each character of the text as read, plus one for its end, since a
  // block may end there. "a\nb" on disk reads as "a\r\nb", and the table is 0, 1, 1, 2, 3: offset
  // 3, the "b", is raw byte 2, and offset 4, the end, is raw byte 3.
  explicit RawOffsets(std::string_view raw) {
    size_t zero = raw.find('\0');
    std::string_view text = raw.substr(0, zero);
    // Files with "\r\n" throughout read as they are.
    bool same = true;
    for (size_t i = 0; i < text.size() && same; ++i) {
      if (text[i] == '\r') same = i + 1 < text.size() && text[i + 1] == '\n';
      if (text[i] == '\n') same = i > 0 && text[i - 1] == '\r';
    }
    // An empty table stands for offsets that need no change.
    if (same) return;
    for (size_t i = 0; i < text.size(); ++i) {
      raw_of_.push_back(static_cast<uint32_t>(i));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        // The pair is two bytes on disk already, so both are taken in one step; otherwise the "\n"
        // would be met again and counted as a lone line end.
        raw_of_.push_back(static_cast<uint32_t>(++i));
      } else if (text[i] == '\r' || text[i] == '\n') {
        raw_of_.push_back(static_cast<uint32_t>(i));  // the byte the reader added
      }
    }
    raw_of_.push_back(static_cast<uint32_t>(text.size()));
  }
  // The index is not range checked: offset may be at most the length of the text as read.
  size_t operator()(size_t offset) const { return raw_of_.empty() ? offset : raw_of_[offset]; }

 private:
  std::vector<uint32_t> raw_of_;
};

}  // namespace

std::string BlockKind::Syntax() const {
  std::string text(name);
  text += key == kById ? ":ID" : ":N";
  if (fields & kOptionField) text += ":OPTION";
  if (fields & kTriggerField) text += ":TRIGGER";
  if (fields & kPartField) text += ":conditions|consequences";
  return text;
}

std::span<const BlockKind> BlockKinds() { return kBlockKinds; }

std::vector<std::string_view> BlockFiles() {
  std::vector<std::string_view> files;
  for (const BlockKind& kind : kBlockKinds) {
    if (std::find(files.begin(), files.end(), kind.file) == files.end()) files.push_back(kind.file);
  }
  return files;
}

// Checks the form alone and returns the address in AddressOf's spelling, so index "007" becomes
// "7". Whether such a block exists shows when BlockFile::Find looks for the text.
std::optional<BlockAddress> ParseBlockAddress(std::string_view text, std::string& why) {
  const size_t colon = text.find(':');
  const BlockKind* kind = KindNamed(text.substr(0, colon));
  // Without a colon the substr above took the whole text, so a bare kind name gets this far and is
  // refused here.
  if (!kind || colon == std::string_view::npos) {
    why = Quoted(text) + " is not a block address: it begins with a kind (" + KindNames() + ") and a colon";
    return std::nullopt;
  }
  auto wrong = [&]() -> std::optional<BlockAddress> {
    why = Quoted(text) + " is not a block address of the form " + kind->Syntax();
    return std::nullopt;
  };
  // The fields after the record are taken from the right: a record id may
  // hold colons (dialog ids do).
  std::string_view rest = text.substr(colon + 1);
  std::vector<std::string_view> fields;
  // Each bit set in fields is one field to cut off. With
  // "dialog:dlga_start:close_window#2:consequences" one cut leaves "dlga_start:close_window#2" as
  // the record, which SplitRepeat turns into the id and 2. Inserting at the front keeps the fields
  // in the order written.
  for (int i = std::popcount(kind->fields); i > 0; --i) {
    const size_t last = rest.rfind(':');
    if (last == std::string_view::npos) return wrong();
    fields.insert(fields.begin(), rest.substr(last + 1));
    rest = rest.substr(0, last);
  }
  BlockPlace place;
  RepeatedId record{std::string(rest), 1}, option;
  if (kind->key == kByIndex) {
    std::optional<int32_t> index = ReadNumber(rest);
    if (!index) return wrong();
    place.record = *index;
  } else {
    record = SplitRepeat(rest);
    place.record_id = record.id;
  }
  size_t next = 0;
  if (kind->fields & kOptionField) {
    option = SplitRepeat(fields[next++]);
    place.option = 0;
    place.option_id = option.id;
  }
  if (kind->fields & kTriggerField) {
    std::optional<int32_t> trigger = ReadNumber(fields[next++]);
    if (!trigger) return wrong();
    place.trigger = *trigger;
  }
  if (kind->fields & kPartField) {
    const std::string_view part = fields[next++];
    if (part != kConditions && part != kConsequences) return wrong();
    place.part = part == kConditions ? BlockPart::kConditions : BlockPart::kConsequences;
  }
  return BlockAddress{kind, AddressOf(*kind, place, record.nth, option.nth)};
}

// Compares the text exactly, so typed addresses go through ParseBlockAddress first. The pointer
// goes into blocks and must not be kept when that vector changes.
const AddressedBlock* BlockFile::Find(std::string_view address) const {
  for (const AddressedBlock& block : blocks) {
    if (block.address == address) return &block;
  }
  return nullptr;
}

// The result is a view into bytes, good as long as they are unchanged. A block "2 1 0 4 0" gives
// "1 0 4 0"; one with nothing after its count, such as "0", gives an empty page.
std::string_view BlockFile::Page(const AddressedBlock& block) const {
  std::string_view text = std::string_view(bytes).substr(block.block.begin, block.block.end - block.block.begin);
  // Past the count token and the blanks after it.
  const size_t count_end = text.find_first_of(" \r\n");
  if (count_end == std::string_view::npos) return {};
  text.remove_prefix(count_end);
  const size_t first = text.find_first_not_of(" \r\n");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

namespace {

// Takes a run of blanks of any length as one separator: "1  5" equals "1\r\n5 ". Tokens are
// compared as text, so "01" and "1" differ.
bool SameTokens(std::string_view a, std::string_view b) {
  constexpr std::string_view kBlanks = " \r\n";
  while (true) {
    // The search gives npos when nothing but blanks is left; min turns that into the size, which
    // remove_prefix can take.
    const size_t a_begin = std::min(a.find_first_not_of(kBlanks), a.size());
    const size_t b_begin = std::min(b.find_first_not_of(kBlanks), b.size());
    a.remove_prefix(a_begin);
    b.remove_prefix(b_begin);
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    const size_t a_end = std::min(a.find_first_of(kBlanks), a.size());
    const size_t b_end = std::min(b.find_first_of(kBlanks), b.size());
    if (a.substr(0, a_end) != b.substr(0, b_end)) return false;
    a.remove_prefix(a_end);
    b.remove_prefix(b_end);
  }
}

}  // namespace

// Returns new file text and leaves this object as it was. The offsets in blocks belong to the old
// bytes, so a changed result has to be located anew before another block is replaced in it. count
// is written as given, without a check against page.
std::string BlockFile::WithBlock(const AddressedBlock& block, std::string_view page, int32_t count) const {
  while (!page.empty() && page.back() == ' ') page.remove_suffix(1);
  std::string text = std::to_string(count);
  if (!page.empty()) {
    text += ' ';
    text += page;
  }
  // The same numbers keep the blanks the file had between them.
  const size_t begin = block.block.begin, end = block.block.end;
  if (SameTokens(text, std::string_view(bytes).substr(begin, end - begin))) return bytes;
  return bytes.substr(0, begin) + text + bytes.substr(end);
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::string& why) {
  errno = 0;
  // Binary mode keeps the line ends untouched, as RawOffsets works from the bytes on disk.
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  if (in) {
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length >= 0 && static_cast<uint64_t>(length) <= kMaxModuleFileSize) {
      in.seekg(0, std::ios::beg);
      bytes.resize(static_cast<size_t>(length));
      in.read(bytes.data(), length);
      if (in.gcount() == length) return bytes;
    }
  }
  // errno was cleared at the start so that a value left by an earlier call is not reported. A file
  // past the size limit may set none, and then EIO is used.
  why = PathToUtf8(path.filename()) + ": cannot be read: " + std::strerror(errno ? errno : EIO);
  return std::nullopt;
}

std::optional<BlockFile> ReadBlockFile(const ConversionContext& context, const std::filesystem::path& folder,
                                       std::string_view file, LoadFailure& failure) {
  const std::filesystem::path path = folder / std::filesystem::path(file);
  BlockFinder finder(context.code_page);
  const BlockKind* any = nullptr;
  for (const BlockKind& kind : kBlockKinds) {
    if (kind.file == file && !any) any = &kind;
  }
  if (!any || !any->locate(path, finder)) {
    failure = finder.failure();
    return std::nullopt;
  }
  BlockFile result;
  result.name = std::string(file);
  std::string why;
  std::optional<std::string> bytes = ReadFileBytes(path, why);
  if (!bytes) {
    failure = LoadFailure::Of(LoadFailure::Kind::kShortRead, result.name);
    return std::nullopt;
  }
  result.bytes = std::move(*bytes);
  // Has to be built from the same bytes the blocks will be cut from, since the locator's offsets
  // count the text as read.
  const RawOffsets raw(result.bytes);
  // How many records (and options within a menu) of each id came before.
  std::map<std::string, int32_t> record_seen;
  std::map<std::pair<int32_t, std::string>, int32_t> option_seen;
  std::map<std::pair<int32_t, int32_t>, int32_t> option_nths;
  int32_t last_record = -1;
  int32_t record_nth = 1;
  for (const FoundBlock& found : finder.blocks()) {
    const BlockPlace& place = found.place;
    // Counts a record once, at its first block, so the blocks of one record have to follow one
    // another in finder.blocks(). Starting from -1 makes record 0 count as new.
    if (place.record != last_record) {
      last_record = place.record;
      record_nth = ++record_seen[place.record_id];
    }
    int32_t option_nth = 1;
    if (place.option >= 0) {
      // Both parts of an option share its number.
      auto [it, first_part] = option_nths.try_emplace({place.record, place.option}, 0);
      // The key holds the record, so option numbers start over in each menu. If a menu has two
      // options "go", the first part found of the second raises the count to 2, and its other part
      // finds that 2 stored instead of counting again.
      if (first_part) it->second = ++option_seen[{place.record, place.option_id}];
      option_nth = it->second;
    }
    const BlockKind* kind = KindOf(file, place);
    if (!kind) continue;
    AddressedBlock block{AddressOf(*kind, place, record_nth, option_nth), found};
    block.block.begin = raw(found.begin);
    block.block.end = raw(found.end);
    result.blocks.push_back(std::move(block));
  }
  return result;
}

namespace {

// The line end a file uses: its first one, "\r\n" when it has none.
std::string_view LineEndOf(std::string_view text) {
  const size_t lf = text.find('\n');
  if (lf == std::string_view::npos) return text.find('\r') != std::string_view::npos ? "\r" : "\r\n";
  return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

std::string Appended(std::string_view text, const std::vector<std::string>& lines) {
  std::string out(text);
  const std::string_view end = LineEndOf(text);
  // Without this, a last line that has no line end would run together with the first line added.
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += end;
  for (const std::string& line : lines) {
    out += line;
    out += end;
  }
  return out;
}

}  // namespace

std::string WithGlobals(std::string_view variables, const std::vector<std::string>& names) {
  return Appended(variables, names);
}

std::optional<std::string> WithQuickStrings(std::string_view quick_strings,
                                            const std::vector<ModuleAdditions::NewQuickString>& added, std::string& why) {
  const size_t first = quick_strings.find_first_not_of(" \t");
  size_t digits_end = first;
  while (digits_end < quick_strings.size() && quick_strings[digits_end] >= '0' && quick_strings[digits_end] <= '9') {
    ++digits_end;
  }
  int64_t count = 0;
  // When the text holds nothing but blanks, first is npos; the empty range passed instead keeps
  // the pointers valid and makes from_chars fail.
  auto [end, ec] = std::from_chars(quick_strings.data() + (first == std::string_view::npos ? 0 : first),
                                   quick_strings.data() + (first == std::string_view::npos ? 0 : digits_end), count);
  if (first == std::string_view::npos || digits_end == first || ec != std::errc() ||
      count + static_cast<int64_t>(added.size()) > INT32_MAX) {
    why = "quick_strings.txt: its first line holds no record count";
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (const ModuleAdditions::NewQuickString& quick : added) lines.push_back(quick.id + " " + quick.text);
  // Keeps the blanks before the count and the rest of its line. A count of 12 with 3 strings added
  // becomes 15.
  std::string text(quick_strings.substr(0, first));
  text += std::to_string(count + static_cast<int64_t>(added.size()));
  text += quick_strings.substr(digits_end);
  return Appended(text, lines);
}

bool ReplaceKeepingBackup(const std::filesystem::path& path, std::string_view new_bytes, ConversionContext& context,
                          std::string& why) {
  OutputFile out(path, context);
  out.KeepOldAsBackup();
  // Success needs both a writer that is ok and a Commit that went through; failure() gives the
  // reason in either case.
  if (out.ok() && out.put(new_bytes).Commit()) return true;
  why = out.failure();
  return false;
}

}  // namespace zce
