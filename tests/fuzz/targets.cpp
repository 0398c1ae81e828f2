/*
 * Runs one input of arbitrary bytes through a named part of the converter and aborts the process
 * when a result breaks a rule. Run finds the target by name, lets Setup build the shared State
 * once, then calls the target's function. The State lives as long as the process, so the sample
 * database and the conversion context carry over from one input to the next. Most checks compare
 * two routes to the same result, such as a block read whole and read one operation at a time. The
 * loader targets come from the module-file table: they write the input to a scratch folder, load
 * it, run its writer and compare the two outcomes.
 */
#include "model/line_ends.h"
#include "model/load_failure.h"
#include "model/numbers.h"
#include "model/token_cursor.h"
#include "tests/fuzz/targets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/conversion.h"
#include "codec/format.h"
#include "codec/module_system.h"
#include "codec/operations.h"
#include "codec/parser.h"
#include "codec/render.h"
#include "files/assets/animations.h"
#include "files/assets/map_icons.h"
#include "files/assets/meshes.h"
#include "files/assets/music.h"
#include "files/assets/particle_systems.h"
#include "files/assets/postfx.h"
#include "files/assets/scene_props.h"
#include "files/assets/scenes.h"
#include "files/assets/skins.h"
#include "files/assets/sounds.h"
#include "files/assets/tableau_materials.h"
#include "files/code/dialogs.h"
#include "files/driver.h"
#include "files/load_sequence.h"
#include "files/module_files.h"
#include "files/code/menus.h"
#include "files/code/mission_templates.h"
#include "files/code/presentations.h"
#include "files/code/scripts.h"
#include "files/code/simple_triggers.h"
#include "files/code/triggers.h"
#include "files/entities/factions.h"
#include "files/entities/info_pages.h"
#include "files/entities/item_listing.h"
#include "files/entities/items.h"
#include "files/entities/parties.h"
#include "files/entities/party_templates.h"
#include "files/entities/quests.h"
#include "files/entities/quick_strings.h"
#include "files/entities/skills.h"
#include "files/entities/strings.h"
#include "files/entities/troops.h"
#include "files/entities/variables.h"
#include "model/database.h"
#include "model/context.h"
#include "model/wide_integer.h"

namespace fs = std::filesystem;
using namespace std::literals;

namespace zce::fuzz {
namespace {

// abort runs no exit handlers, so RemoveScratch is skipped and the scratch folder stays on disk
// with the file that broke the rule.
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

// An ordinary call rather than assert, so the checks also run in builds with NDEBUG. It returns
// only when the condition holds, and later lines rely on that, for example to dereference a
// pointer checked just before.
void Expect(bool condition, const char* what) {
  if (!condition) Broken(what);
}

struct State {
  CModuleDatabase database;  // the sample module, names-only, except the folder
  fs::path scratch;          // where a loader target's file is written
  fs::path output;           // where its writer writes
  RecordList<CModuleItem> odd_items;                // values the sample does not have
  ConversionContext context;                        // the conversions' state, as one command's
};

// Null until Setup has run; the code reaches it through S(), which runs Setup first.
std::unique_ptr<State> g_state;

// Exit handlers run in reverse order of registration. Setup registers this one after g_state was
// constructed, so the State is still alive here.
void RemoveScratch() {
  if (!g_state) return;
  // With an error code a failed removal is ignored; an exception leaving an exit handler would end
  // the process through std::terminate.
  std::error_code ec;
  fs::remove_all(g_state->scratch, ec);
}

fs::path SampleModule() {
  if (const char* dir = std::getenv("ZCE_SAMPLE_MODULE")) return dir;
  return fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module";
}

State& S() {
  Setup();
  return *g_state;
}

// Binary mode keeps the input's line ends and zero bytes as they are. A failed open leaves the
// stream in a failed state too, so the one check covers it.
void WriteFile(const fs::path& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  Expect(static_cast<bool>(out), "scratch file written");
}

// A file that cannot be opened reads as an empty string, so callers check the size or content they
// need.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts CRLF pairs, not lines of text: "a\r\nb" gives 1, since what follows the last break is not
// counted.
size_t CountLines(std::string_view text) {
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

// --- operation blocks -------------------------------------------------------

void CheckBlock(const OperationList& list) {
  for (const CModuleCommand& command : list) Expect(command.parameter_count() <= kMaxParameters, "at most 20 operands");
}

// Reads one input in several ways: as a page of text, through the conversion whole and in pieces,
// through the file form, and as the tail of a record. The results are then held against each
// other. A page that does not read is not a finding in itself, so many checks depend on whether
// `page` is set.
void RunBlock(const Target&, std::string_view data) {
  CModuleDatabase& database = S().database;
  ConversionContext& context = S().context;
  // Page form.
  ErrorState error;
  OperationListPtr page = ReadOperationsFromText(data, error);
  if (page) {
    CheckBlock(*page);
    std::string text = FormatOperations(page.get(), database, 0, context);
    // Only emptiness is compared: a block with operations must print something and an empty block
    // nothing.
    Expect(text.empty() == page->empty(), "one statement per operation");
    // The statements parse again (whatever they resolve to).
    ConvertModuleCodeToText(text, database, context);
  } else {
    Expect(error.line != 0, "a page without a list names the failing operation");
  }
  // Numbers are an optional '-' and decimal digits, whatever else the page holds.
  const bool only_numbers = data.find_first_not_of("0123456789- \t\r\n"sv) == std::string_view::npos;
  if (page) {
    // Works on a copy in which every break character is a plain space. This list also has \v and
    // \f, which only_numbers does not accept, so a page that uses them may pass here and must
    // still fail to convert below.
    std::string split(data);
    for (char& c : split) c = std::string_view(" \t\r\n\v\f").find(c) == std::string_view::npos ? c : ' ';
    TokenCursor tokens = TokenCursor::Borrow(split);
    while (!tokens.AtEnd()) Expect(IsDecimalInteger(tokens.Next()), "a read page holds decimal numbers only");
  }
  // Flips for each block input, so a run over many inputs covers both modes. A single input
  // therefore runs in whatever mode the inputs before it left behind.
  context.quick_string_text_mode = !context.quick_string_text_mode;
  ConversionResult converted = ConvertToModuleCode(data, database, context);
  // The two checks leave one case open: a page of allowed characters that did not read may convert
  // or fail. only_numbers looks at characters alone, so "1-2" counts as numbers there although it
  // is not one.
  Expect(!page || !only_numbers || !converted.failed, "a read page of numbers does not convert to an error");
  Expect(only_numbers || converted.failed, "a page of other characters is an error");
  std::string joined;
  bool lines_whole = true;
  ConversionResult in_pieces = ConvertToModuleCodeInPieces(data, database, context, [&](std::string_view piece) {
    // Starts true, so a conversion that hands over no piece passes. One piece that ends in the
    // middle of a line makes it false for good.
    lines_whole = lines_whole && piece.ends_with("\r\n");
    joined += piece;
  });
  // A failed conversion gives its error text in the result and not through the callback, so the
  // text to compare comes from a different place in each case.
  Expect((in_pieces.failed ? in_pieces.text : joined) == converted.text, "in pieces the conversion gives the same text");
  Expect(lines_whole && (!in_pieces.failed || joined.empty()), "pieces of whole lines, none before a failure");
  Expect(in_pieces.operation_count == converted.operation_count, "in pieces the conversion gives the same count");
  // Three cases: a failed conversion counts 0, a conversion of a page the reader refused may have
  // any count, and otherwise the count is the page's size.
  Expect(converted.failed ? converted.operation_count == 0
                          : !page || converted.operation_count == static_cast<int32_t>(page->size()),
         "the count is the page's operations, 0 when it fails");
  // The file form reads back as the same operations.
  ConversionResult file_form = ConvertToFileForm(data);
  Expect(file_form.failed == converted.failed, "the file form of every page that converts");
  if (!file_form.failed && file_form.operation_count > 0) {
    OperationListPtr back = ReadCountedOperationsFromText(file_form.text);
    Expect(back != nullptr && static_cast<int32_t>(back->size()) == file_form.operation_count,
           "the file form reads back whole");
    // `back` cannot be null after the check above, but `page` can: the conversion may accept
    // numbers that the page reader refused, and then there is nothing to compare with.
    if (page && back) {
      Expect(back->size() == page->size(), "the file form reads back as the page's operations");
      for (size_t i = 0; i < back->size() && i < page->size(); ++i) {
        Expect((*back)[i].opcode == (*page)[i].opcode && (*back)[i].parameters == (*page)[i].parameters,
               "the file form reads back as the page's operations");
      }
    }
  }

  // File form: the same bytes as the tail of a record, line breaks blanked.
  std::string record(data);
  // The string is read twice, whole through `cursor` and one operation at a time through `again`,
  // so it must stay unchanged until both reads are done.
  BlankOut(record, '\r', context.code_page);
  BlankOut(record, '\n', context.code_page);
  TokenCursor cursor = TokenCursor::Borrow(record);
  OperationListPtr counted = ReadOperations(cursor, error);
  std::string whole;
  if (counted) {
    CheckBlock(*counted);
    // The printer below gets the same database, the same 2 and the same context, because the two
    // texts are compared byte for byte.
    whole = FormatOperations(counted.get(), database, 2, context);
  }
  // Read one operation at a time, as big scripts are printed: the same block
  // (a block that fails part way has handed over the operations before).
  TokenCursor again = TokenCursor::Borrow(record);
  std::string streamed;
  StatementPrinter printer(database, 2, context);
  OperationList visited;
  const bool read = VisitOperations(again, error, [&](const CModuleCommand& command) {
    visited.push_back(command);
    printer.Print(command, streamed);
  });
  // Success is compared first. The visited operations count only after a whole read, since a
  // failed one may already have filled `visited` and `streamed`.
  Expect(read == (counted != nullptr), "read one at a time exactly when read whole");
  if (counted) {
    Expect(visited.size() == counted->size() && streamed == whole, "the same statements");
    for (size_t i = 0; i < visited.size() && i < counted->size(); ++i) {
      Expect(visited[i].opcode == (*counted)[i].opcode && visited[i].parameters == (*counted)[i].parameters,
             "the same operations in order");
    }
  }

  // Any line ends read as CRLF; the count line and what follows are checked.
  std::string normal(data);
  NormalizeLineEnds(normal);
  // Each \r or \n found must start a CRLF pair, and the search goes on after the pair. Were
  // "a\r\r\nb" left, the search would stop at index 1, find a second \r at index 2 and report it.
  for (size_t at = normal.find_first_of("\r\n"); at != std::string::npos; at = normal.find_first_of("\r\n", at + 2)) {
    Expect(normal[at] == '\r' && at + 1 < normal.size() && normal[at + 1] == '\n', "only CRLF line ends are left");
  }
  std::string twice = normal;
  NormalizeLineEnds(twice);
  Expect(twice == normal, "normal line ends stay as they are");
}

// --- statements --------------------------------------------------------------

void RunStatements(const Target&, std::string_view data) {
  // Splits the input whole and one statement at a time, then converts it. The numbers that come
  // out must read back as a block with as many operations as the conversion counted.
  CModuleDatabase& database = S().database;
  ConversionContext& context = S().context;
  ErrorState error;
  if (std::optional<StatementList> statements = SplitStatements(data, error)) {
    for (const Statement& statement : *statements) {
      Expect(!statement.name.empty(), "a statement has a name");
      Expect(statement.parameter_count() <= kMaxStatementParameters, "at most 20 parameters");
      for (const std::string& parameter : statement.parameters) Expect(!parameter.empty(), "no empty parameter");
    }
  } else {
    // The line here is a statement's position counted from 1, so 0 would mean the error was never
    // filled in.
    Expect(error.line > 0, "a failed split names the statement");
  }
  ErrorState again;
  const std::optional<StatementList> listed = SplitStatements(data, again);
  size_t taken = 0;
  // The comma expression counts the statement and still returns true, so the walk goes on to the
  // end. After a failed split `taken` is not compared, as statements before the failure may
  // already have been handed over.
  const bool split = ForEachStatement(data, again, [&](Statement&&) { return ++taken, true; });
  Expect(split == listed.has_value() && (!listed || taken == listed->size()), "taken one at a time as split");
  const ConversionResult converted = ConvertToText(data, database, context);
  const std::string& text = converted.text;
  if (!converted.failed) {
    // Every number written is an integer (or an interval's fixed-point value).
    for (size_t begin = 0; begin < text.size();) {
      // Tokens are parted by exactly one space. In "5 -7 " the tokens are "5" and "-7", and the
      // final space ends the loop; two spaces in a row would give an empty token and fail the
      // check. For the last token `end` is npos, and substr stops at the end of the text.
      const size_t end = text.find(' ', begin);
      const std::string_view token = std::string_view(text).substr(begin, end - begin);
      const std::string_view digits = token.starts_with('-') ? token.substr(1) : token;
      Expect(!digits.empty() && digits.find_first_not_of("0123456789.") == std::string_view::npos &&
                 digits.front() != '.' && FitsInt64(token),
             "a converted number is digits with an optional sign, within 64 bits");
      begin = end == std::string::npos ? text.size() : end + 1;
    }
    // Page form out, so it reads back as a block with no error.
    OperationListPtr list = ReadOperationsFromText(text, error);
    // The lines below use `list` without a test of their own, so this check has to come first.
    Expect(list != nullptr, "converted statements read back");
    Expect(static_cast<int32_t>(list->size()) == converted.operation_count, "every statement reads back");
    std::string again = FormatOperations(list.get(), database, 0, context);
    // At least, not exactly: the formatter may print more line breaks than there are operations.
    Expect(CountLines(again) >= list->size(), "a line per operation");
  }
}

// --- module-system names ------------------------------------------------------

// The input is a header_operations.py text, a zero byte, then a module_constants.py
// text. Every opcode the header names, and a few of ours, must print as
// statements that read back as the same opcodes.
void RunModuleSystem(const Target&, std::string_view data) {
  // Without a zero byte the whole input is the header text, because substr(0, npos) takes
  // everything, and the constants are empty.
  const size_t zero = data.find('\0');
  std::vector<Assignment> header = ReadAssignments(data.substr(0, zero));
  std::vector<Assignment> constants =
      ReadAssignments(zero == std::string_view::npos ? std::string_view() : data.substr(zero + 1));
  for (const Assignment& assignment : header) Expect(!assignment.name.empty(), "an assignment has a name");
  ModuleSystemNames names(header, constants, constants, ReadOperationForms(data.substr(0, zero)));
  // A context of its own, because module_system points at the local `names`. In the shared context
  // that pointer would dangle once this function returns.
  ConversionContext context;
  context.module_system = &names;
  ErrorState error;
  // The page is a row of opcode, operand count and operands: "4 0 " is opcode 4 without operands.
  // A header value of 7 adds "7 1 30 ", opcode 7 with the one operand 30.
  std::string page = "1 0 4 0 3 0 2147483678 0 1073741855 0 ";
  // The limit of 200 counts assignments looked at, so those skipped below use it up too. Negative
  // values and values wider than 32 bits are not taken as opcodes.
  for (size_t i = 0; i < header.size() && i < 200; ++i) {
    if (header[i].value >= 0 && header[i].value <= 0xFFFFFFFFll) page += std::to_string(header[i].value) + " 1 30 ";
  }
  CModuleDatabase& database = S().database;
  OperationListPtr before = ReadOperationsFromText(page, error);
  std::string statements = FormatOperations(before.get(), database, 0, context);
  std::string text = ConvertModuleCodeToText(statements, database, context);
  Expect(before != nullptr, "the page of opcodes reads");
  // ConvertModuleCodeToText reports an error in the text it returns. rfind from position 0 matches
  // only at the very start, so the same words further on do not count.
  Expect(text.rfind("Error found on line ", 0) != 0, "the statements convert back");
  OperationListPtr after = ReadOperationsFromText(text, error);
  // Equal sizes let the loop below index both lists with one counter.
  Expect(after != nullptr && after->size() == before->size(), "every statement reads back");
  for (size_t i = 0; i < before->size(); ++i) {
    Expect((*after)[i].opcode == (*before)[i].opcode, "opcodes read back as they were");
    Expect((*after)[i].parameters == (*before)[i].parameters, "operands named by the forms read back");
  }
}

// --- item listing ------------------------------------------------------------

void RunListing(const Target&, std::string_view data) {
  // The listing is made three ways: in one string, in parts, and here item by item from the
  // template. All three must give the same bytes.
  const CModuleDatabase& database = S().database;
  std::optional<std::string> listing = BuildItemListing(database.items.get(), data);
  Expect(listing.has_value(), "the sample module has items");
  std::string streamed;
  WriteItemListing(database.items.get(), data, [&](std::string_view part) { streamed += part; });
  Expect(streamed == *listing, "the listing written item by item is the listing");
  // Each copy ends with a line break: the template's own final one when it
  // has one and the copy kept it, else the template's kind of line break.
  std::string step_by_step;
  for (const CModuleItem& item : *database.items) {
    std::string filled = FillItemTemplate(item, data);
    // An item whose filled template is empty adds nothing, not even a line break.
    if (filled.empty()) continue;
    step_by_step += filled;
    // A break is added unless both the template and the copy end with \n. With template "a\n" the
    // copy already ends its line; if only the copy ends with \n, that break came from the item's
    // own text and one more follows.
    if (!(data.ends_with('\n') && filled.ends_with('\n'))) step_by_step += ListingLineEnd(data);
  }
  Expect(step_by_step == *listing, "the listing is what filling each item step by step gives");
  // The result is not looked at: these items only have to get through without a crash.
  BuildItemListing(&S().odd_items, data);
}

// Builds items with values at the edges: prices at both int32_t limits, a huge negative weight, a
// flag word of 2^128 - 1, empty texts, and ids and names that themselves hold placeholders, so
// that text put into a template looks like more template.
void AddOddItems(RecordList<CModuleItem>& items) {
  auto add = [&](int32_t type, std::string id, std::string name, const char* flags, int32_t price) {
    auto item = std::make_unique<CModuleItem>();
    // The list's size before the append, which numbers the items 0, 1 and 2.
    item->index = static_cast<int32_t>(items.size());
    item->item_type = type;
    item->id = std::move(id);
    item->name = std::move(name);
    item->flags = WideInteger::Parse(flags, 10);
    item->capabilities = WideInteger::Parse("-99999999999999999999999999999", 10);
    item->modifier_bits = WideInteger::Parse("", 10);
    item->price = price;
    item->weight = -1e300;
    item->thrust_damage = -1;
    item->swing_damage = 0x3ff;
    items.Append(std::move(item));
  };
  add(-1, "itm_{price}", "{itemID}{itemNo}", "340282366920938463463374607431768211455", -1);
  add(7, "", "", "0", INT32_MIN);
  add(255, "itm_{is_shield}", "a{is_bow}\n", "4294967295", INT32_MAX);
}

// --- wide integer ------------------------------------------------------------

void CheckNormal(const WideInteger& w) {
  // The digit count is checked in any base, the digits only in base 10 and 16. Zeros above the
  // count matter because a digit left over there would come back when the number grows.
  Expect(w.digit_count() >= 0 && w.digit_count() <= WideInteger::kMaxDigits, "digit count within the store");
  if (w.base() != 10 && w.base() != 16) return;
  for (int i = 0; i < WideInteger::kMaxDigits; ++i) {
    if (i < w.digit_count()) {
      Expect(w.digit(i) < w.base(), "every digit below the base");
    } else {
      Expect(w.digit(i) == 0, "no digit above the count");
    }
  }
}

// Reads eight bytes with the highest first and takes zeros past the end: a lone byte 0x01 at `at`
// gives 0x0100000000000000. Short inputs therefore need no length test.
uint64_t Word(std::string_view data, size_t at) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(at + i < data.size() ? data[at + i] : 0);
  return v;
}

// Byte 0 picks the base, bytes 1 to 8 are the mask, and the text to parse starts at byte 9. An
// input of nine bytes or fewer parses an empty text.
void RunWide(const Target&, std::string_view data) {
  if (data.empty()) return;
  const unsigned char selector = static_cast<unsigned char>(data[0]);
  // The low two bits give base 10 for 0 and 2, base 16 for 1 and base 7 for 3. Base 7 tries a base
  // that is neither of the two CheckNormal knows.
  const int base = (selector & 3) == 0 ? 10 : (selector & 3) == 1 ? 16 : (selector & 3) == 2 ? 10 : 7;
  const uint64_t mask = Word(data, 1);
  std::string_view text = data.size() > 9 ? data.substr(9) : std::string_view();

  WideInteger w = WideInteger::Parse(text, base);
  Expect(w.digit_count() <= WideInteger::kMaxDigits, "a parse keeps at most 128 digits");
  std::string decimal = w.ToText(10);
  std::string hex = w.ToText(16);
  // 131 leaves room for a sign, the two characters of "0x" and 128 digits.
  Expect(decimal.size() <= 131 && hex.size() <= 131, "texts of at most 131 characters");
  // The result is dropped, as with the two comparisons further down: the call only has to cope
  // with any value the text gives.
  w.ToInt31();

  WideInteger n = w;
  n.Normalise();
  if (base == 10 || base == 16) CheckNormal(n);
  WideInteger h = n;
  h.ConvertBase(16);
  CheckNormal(h);
  WideInteger d = h;
  d.ConvertBase(10);
  CheckNormal(d);

  CheckNormal(WideInteger::AndUnsigned64(w, mask));
  CheckNormal(WideInteger::AndSigned64(w, static_cast<int64_t>(mask)));
  // The second operand is the latter half of the same text read as hexadecimal: "123456" is ANDed
  // with "456".
  CheckNormal(WideInteger::AndWide(w, WideInteger::Parse(text.substr(text.size() / 2), 16)));
  CheckNormal(WideInteger::Not(w));
  WideInteger::Equal(w, n);
  WideInteger::GreaterOrEqualUnsigned64(w, mask);

  // 64-bit values convert exactly.
  char expected[32];
  // From here on the C library's own formatting is the reference. The longest text, 20 decimal
  // digits, fits the buffer with room to spare.
  WideInteger u = WideInteger::FromUnsigned64(mask);
  std::snprintf(expected, sizeof expected, "0x%llX", static_cast<unsigned long long>(mask));
  Expect(u.ToText(16) == expected, "unsigned 64-bit value in hexadecimal");
  std::snprintf(expected, sizeof expected, "%llu", static_cast<unsigned long long>(mask));
  Expect(u.ToText(10) == expected, "unsigned 64-bit value in decimal");
  // `expected` holds the decimal text at this point, so this parse must stay before the next
  // snprintf into it.
  WideInteger back = WideInteger::Parse(expected, 10);
  Expect(WideInteger::Equal(back, u), "decimal text parses back to the value");
  Expect(WideInteger::GreaterOrEqualUnsigned64(u, mask), "a value is at least itself");
  const int64_t signed_mask = static_cast<int64_t>(mask);
  WideInteger s = WideInteger::FromSigned64(signed_mask);
  std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(signed_mask));
  Expect(s.ToText(10) == expected, "signed 64-bit value in decimal");
  Expect(WideInteger::Equal(WideInteger::AndUnsigned64(u, mask), u), "a value ANDed with itself");
  Expect(WideInteger::AndUnsigned64(u, ~mask).IsZero(), "a value ANDed with its complement");
}

// --- loaders and writers -----------------------------------------------------

struct LoadSummary {
  // True for an empty list as well; false only for a null one. The size alone cannot tell the two
  // apart, as it is 0 for both.
  bool present = false;
  size_t size = 0;
  LoadFailure failure;
};

// Reduces a loader's typed list to a form that is the same for all record types, and checks on the
// way that list and report agree. Callers that drop the return value call it for these checks.
template <class List>
LoadSummary Result(const List& list, const LoadFailure& failure) {
  LoadSummary r;
  r.present = list != nullptr;
  r.size = list ? list->size() : 0;
  r.failure = failure;
  Expect(r.present || failure, "a load without a list says why");
  Expect(!r.present || failure.kind == LoadFailure::Kind::kNone || failure.kind == LoadFailure::Kind::kTruncated ||
             failure.kind == LoadFailure::Kind::kExtraRecords,
         "a list comes with no file failure but truncation or records past the count");
  Expect(r.present || failure.records.empty(), "damaged records come with a list");
  for (const RecordProblem& p : failure.records) {
    // Records and lines are counted from 1, so a 0 would be a place that was never set.
    Expect(p.record >= 1 && p.line >= 1 && !p.reason.empty(), "a damaged record says where and why");
  }
  if (failure.kind == LoadFailure::Kind::kTruncated) {
    Expect(failure.present >= 0 && failure.present < failure.declared, "a truncated file has fewer records than declared");
  }
  return r;
}

template <class T>
LoadSummary Result(const Loaded<T>& loaded) {
  return Result(loaded.records, loaded.report);
}

// Both modes where the loader has two; the full load's result.
template <class Load>
LoadSummary LoadBoth(const fs::path& path, Load load) {
  // The number of records is not compared between the modes, only whether there is a list and the
  // kind of failure.
  LoadSummary names = Result(load(path, LoadMode::kNamesOnly));
  LoadSummary full = Result(load(path, LoadMode::kFull));
  Expect(names.present == full.present, "both modes agree whether the file loads");
  Expect(names.failure.kind == full.failure.kind, "both modes fail for the same reason");
  return full;
}

template <class Load>
LoadSummary LoadOne(const fs::path& path, Load load) {
  return Result(load(path));
}

// Finds the loader by expanding the module-file table into one `if` per row. The macro in a row's
// load column decides which modes are run, so a new row needs no change here unless it brings a
// new kind of load.
LoadSummary LoadFile(const std::string& file, const fs::path& path) {
  const ConversionContext context;
  auto two = [&](auto fn) {
    return LoadBoth(path, [&](const fs::path& p, LoadMode m) { return fn(context, p, m); });
  };
  // The checked load (info's) finds the records the full load finds.
  auto three = [&](auto fn) {
    LoadSummary full = two(fn);
    const LoadFailure checked = Result(fn(context, path, LoadMode::kChecked)).failure;
    Expect(checked.records.size() == full.failure.records.size(), "the checked load reports every damaged record");
    return full;
  };
  auto one = [&](auto fn) { return LoadOne(path, fn); };
// Runs all three modes: names only, full and checked.
#define NAMES(member, loader) three(loader)
#define FULL(member, loader) one([&](const fs::path& p) { return loader(context, p, LoadMode::kFull); })
#define FULL_OR_NAMES(member, loader) two(loader)
// `member` is just a filler word here; FULL drops its first argument, so it never reaches the
// compiler as a name.
#define WRITER_ONLY(loader) FULL(member, loader)
#define MODULE_FILE(layout, text, first_line, framing, counts, python, writer, memory, load) \
  if (file == text) return load;
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL_OR_NAMES
#undef FULL
#undef NAMES
  // Reached only when no row matched. Broken does not return, so the function needs no value here.
  Broken("a loader for every target file");
}

// A block that refers to the first records of a collection by its tag.
std::string ReferencePage(int tag, size_t records) {
  std::string page;
  // At most 64 operations, however many records there are. Two records give two operations, whose
  // second operands refer to records 0 and 1; no records give an empty page.
  for (size_t i = 0; i < records && i < 64; ++i) {
    page += "2133 2 ";
    page += std::to_string(EncodeOperand(kTagRegister, 1));
    page += ' ';
    page += std::to_string(EncodeOperand(tag, static_cast<int64_t>(i)));
    page += ' ';
  }
  return page;
}

// Files without a writer of their own are read into the database and used by
// the statement formatter, as every writer uses them.
void RunReferencedCollection(const Target& target, const fs::path& path) {
  CModuleDatabase& database = S().database;
  if (target.text_file == "quick_strings.txt") {
    // The sample's own collection is set aside and put back at the end. Without that, later inputs
    // would be formatted with names from this one.
    auto saved = std::move(database.quick_strings);
    auto loaded = LoadQuickStrings(ConversionContext{}, path, LoadMode::kFull);
    // Has to run before the records are moved out: afterwards the list would be null and look like
    // a failed load.
    Result(loaded);
    database.quick_strings = std::move(loaded.records);
    // A failed load leaves a null collection in the database on purpose, and the formatter then
    // runs without one.
    size_t n = database.quick_strings ? database.quick_strings->size() : 0;
    // Ends with the mode set to true, which later inputs start from.
    for (bool text_mode : {false, true}) {
      S().context.quick_string_text_mode = text_mode;
      std::string out = ConvertTextToModuleCode(ReferencePage(kTagQuickString, n), database, S().context);
      ConvertModuleCodeToText(out, database, S().context);
    }
    database.quick_strings = std::move(saved);
  } else {
    auto saved = std::move(database.variables);
    auto loaded = LoadVariables(ConversionContext{}, path, LoadMode::kFull);
    Result(loaded);
    database.variables = std::move(loaded.records);
    size_t n = database.variables ? database.variables->size() : 0;
    std::string out = ConvertTextToModuleCode(ReferencePage(kTagGlobalVariable, n), database, S().context);
    ConvertModuleCodeToText(out, database, S().context);
    database.variables = std::move(saved);
  }
}

// Loads the input as the target's file, checks which failure comes first, then runs the file's
// writer. The writer must succeed or fail as the load did, and a failed one must leave no output.
void RunLoader(const Target& target, std::string_view data) {
  State& state = S();
  const fs::path path = state.scratch / target.text_file;
  WriteFile(path, data);
  if (target.text_file == "quick_strings.txt" || target.text_file == "variables.txt") {
    RunReferencedCollection(target, path);
    return;
  }
  LoadSummary loaded = LoadFile(target.text_file, path);
  // Every file with a header word: the header first, then no zero byte, then
  // a count line; a text that ends after its first line is cut, not empty.
  const ModuleFile* file = FindModuleFile(target.text_file);
  const std::string_view header_line = file ? file->header : "";
  // Only the first word counts: "itemsfile version 3" gives "itemsfile", so another version number
  // is not held to be a wrong header.
  const std::string_view header = header_line.substr(0, header_line.find(' '));
  if (!header.empty() && target.text_file != "skins.txt") {
    const LoadFailure::Kind kind = loaded.failure.kind;
    // The order of the branches is the rule tested: a file with both a wrong header and a zero
    // byte must report the header.
    if (!data.starts_with(header)) {
      Expect(!loaded.present && kind == LoadFailure::Kind::kWrongHeader, "the header word is checked first");
    } else if (data.find('\0') != std::string_view::npos) {
      Expect(!loaded.present && kind == LoadFailure::Kind::kZeroByte, "a zero byte fails the file");
    } else {
      const size_t first_break = data.find_first_of("\r\n");
      const size_t count_at = first_break == std::string_view::npos ? data.size() : first_break;
      // Looks for anything but blanks after the first line. "itemsfile version 3\r\n \r\n" has
      // none and must fail for its count; without any line break the search starts at the end and
      // finds nothing either.
      if (data.find_first_not_of(" \t\r\n", count_at) == std::string_view::npos) {
        Expect(!loaded.present && kind == LoadFailure::Kind::kBadCount, "a file cut after its header line fails");
      }
    }
  }

  std::error_code ec;
  // Emptied first, so that the count of files below covers this run alone.
  fs::remove_all(state.output, ec);
  fs::create_directories(state.output);
  const ModuleFile* entry = nullptr;
  for (const ModuleFile* e : WriterTable())
    if (target.text_file == e->text_file) entry = e;
  Expect(entry != nullptr, "a writer for every written file");
  // The files only their writers read are checked for info as the writer reads them.
  for (const char* name : WriterOnlyFiles()) {
    if (target.text_file != name) continue;
    // Setup pointed the database's folder at the scratch folder, so the check and Generate read
    // the file written above.
    FileCheck check = CheckWriterFile(state.database, ConversionContext{}, name);
    Expect(check.read == loaded.present, "the check reads the file exactly when it loads");
    Expect(check.records == loaded.size, "the check counts the records the load gives");
    Expect(check.report.FileFailed() == loaded.failure.FileFailed(), "the check fails the file as the load does");
  }
  // Set to a fixed value, since block inputs flip it and the writer's result should not hang on
  // what ran before.
  state.context.quick_string_text_mode = true;
  const WriteResult result = Generate(state.database, state.context, state.output, target.text_file);
  const bool written = result.written;
  const LoadFailure& report = result.report;

  // A file that cannot be read whole is not written, nor one that Python
  // could not read (a byte its codec has no character for, outside a string).
  const bool whole = loaded.present && !loaded.failure.FileFailed();
  // Recognised by the wording of the failure, so that message and this text have to change
  // together.
  const bool unreadable = result.failure.find(": cannot be read by Python: ") != std::string::npos;
  Expect(written == (whole && !unreadable), "the writer succeeds exactly when its file loads whole");
  Expect(written || report || unreadable, "a writer that fails says why");
  const fs::path python = state.output / entry->python_file;
  size_t files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(state.output)) {
    (void)e;
    ++files;
  }
  if (written) {
    Expect(files == 1, "only the written file is left in the output folder");
    std::string text = ReadFile(python);
    // The size is tested first because size() - 3 would wrap around on a shorter text.
    Expect(text.size() >= 3 && text.compare(text.size() - 3, 3, "\r\n]") == 0, "output ends with the closing bracket");
  } else {
    Expect(files == 0, "a failed writer leaves nothing behind");
  }
}

std::vector<Target> MakeTargets() {
  std::vector<Target> targets = {
      {"block", "", RunBlock},
      {"statements", "", RunStatements},
      {"listing", "", RunListing},
      {"wide", "", RunWide},
      {"module_system", "", RunModuleSystem},
  };
  std::vector<std::string> files;
  for (const ModuleFile& file : ModuleFiles()) files.emplace_back(file.text_file);
  // Sorted, so the order of the targets does not follow the order of the table's rows.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    std::string stem(file);
    // Drops the four characters of ".txt": "troops.txt" becomes the target "load_troops". The
    // replay program builds the same name from a file's stem.
    stem.resize(stem.size() - 4);
    targets.push_back({"load_" + stem, file, RunLoader});
  }
  return targets;
}

}  // namespace

// Built at the first call and kept until the process ends, so the span and the pointers FindTarget
// returns stay valid.
std::span<const Target> Targets() {
  static const std::vector<Target> targets = MakeTargets();
  return targets;
}

const Target* FindTarget(std::string_view name) {
  for (const Target& t : Targets())
    if (t.name == name) return &t;
  return nullptr;
}

// Does its work once; later calls return at the first line, which also keeps the exit handler from
// being registered twice.
void Setup() {
  if (g_state) return;
  g_state = std::make_unique<State>();
  if (!LoadModule(g_state->database, ConversionContext{}, SampleModule())) Broken("the sample module loads");
  // /dev/shm is kept in memory on Linux, which spares the disk a write for each input. The process
  // id in the folder name keeps runs side by side from sharing files.
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  g_state->scratch = base / ("zce-fuzz-" + std::to_string(::getpid()));
  g_state->output = g_state->scratch / "out";
  fs::create_directories(g_state->output);
  // Must follow LoadModule: the sample's records stay in the database, while files read from now
  // on come from the scratch folder.
  g_state->database.folder = g_state->scratch;
  AddOddItems(g_state->odd_items);
  std::atexit(RemoveScratch);
}

// False only for an unknown name, and then nothing is set up. True means the target ran to its
// end, as a broken rule would have ended the process.
bool Run(std::string_view target_name, std::string_view data) {
  const Target* target = FindTarget(target_name);
  if (!target) return false;
  Setup();
  target->run(*target, data);
  return true;
}

}  // namespace zce::fuzz
