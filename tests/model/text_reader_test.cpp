
/*
 * Checks how module text is read, from single number tokens and text helpers up to whole files
 * loaded into record lists. A FrameLayout gives the expected header and the way records are split.
 * LoadRecords then passes each record's text and index to a callback that builds a Rec, or for a
 * token stream one cursor that moves on from record to record, and LoadFailure carries the kind of
 * problem met. The framing and cursor tests share a reading position between calls, so their
 * expectations hold only in the order written. Loader tests write their input to a temporary
 * directory first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string_view>
#include <tuple>

#include "model/codepage.h"
#include "model/display_text.h"
#include "model/frames.h"
#include "model/line_ends.h"
#include "model/load_failure.h"
#include "model/module_text.h"
#include "model/numbers.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using namespace std::literals;

// A character that is no digit still counts by its distance from '0': "12a" is 1*100 + 2*10 + 49 =
// 169. From the first nonzero digit on, 19 digits are taken, so the 20-digit 18446744073709551615
// loses its last one. A 19-digit value too large for the type loses 2^63: 9999999999999999999
// gives 776627963145224191, and 9223372036854775808 gives 0.
TEST(ParseInt64, Cases) {
  struct Case {
    const char* token;
    int64_t expected;
  } cases[] = {
      {"-5", -5},
      {"12a", 169},
      {"9223372036854775808", 0},
      {"9999999999999999999", 776627963145224191LL},
      {"18446744073709551615", 1844674407370955161LL},
      {"12345678901234567890", 1234567890123456789LL},
      {"1224979098644774912", 1224979098644774912LL},
      {"-1", -1},
      {"-", 0},
      {"", 0},
      {"72057594037927937", 72057594037927937LL},
      // Leading zeros spell nothing; every number that fits reads as itself.
      {"00000000000000000000005", 5},
      {"-0000000000000000000000012", -12},
      {"0", 0},
      {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775807", -9223372036854775807LL},
  };
  // The token is streamed after a mismatch because the table has no names; the input itself says
  // which case failed.
  for (const Case& c : cases) EXPECT_EQ(ParseInt64(c.token), c.expected) << c.token;
}

// The 32-bit check accepts the signed and unsigned ranges together, from -2147483648 to
// 4294967295, while the 64-bit check is signed only, so 9223372036854775808 already fails it.
// Leading zeros don't count towards the size, however long the token is.
TEST(NumberFits, FieldRanges) {
  const std::tuple<const char*, bool, bool> cases[] = {
      // token, fits 32 bits (signed or unsigned), fits 64 bits (signed)
      {"2147483647", true, true},
      {"4294967295", true, true},
      {"4294967296", false, true},
      {"-2147483648", true, true},
      {"-2147483649", false, true},
      {"9223372036854775807", false, true},
      {"9223372036854775808", false, false},
      {"-9223372036854775808", false, true},
      {"99999999999999999999", false, false},
      {"000000000000000000000000000001", true, true},
      {"12a45678901234567890123", true, true},  // not a number: nothing to check
  };
  for (const auto& [token, fits32, fits64] : cases) {
    EXPECT_EQ(FitsInt32(token), fits32) << token;
    EXPECT_EQ(FitsInt64(token), fits64) << token;
  }
}

// Unlike ParseInt64, this rule skips leading blanks and line breaks, takes a '+', stops at the
// first character that is no digit, and holds an overflowing value at 2147483647 instead of
// wrapping it. Text without a leading number gives 0, so a result of 0 does not tell "abc" from
// "0".
TEST(IntegerRule, Cases) {
  struct Case {
    const char* token;
    int32_t expected;
  } cases[] = {{"  42x", 42}, {"-7", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"\r\n12", 12}, {"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(IntegerRule(c.token), c.expected) << c.token;
}

// Underscores become blanks, while quotes and backslashes each gain a backslash in front.
TEST(TextHelpers, DisplayStripIsNumber) {
  EXPECT_EQ(DisplayText("Hello_\"world\"", CodePage{}), "Hello \\\"world\\\"");
  EXPECT_EQ(DisplayText("C:\\path_end\\", CodePage{}), "C:\\\\path end\\\\");
  EXPECT_EQ(DisplayText("plain", CodePage{}), "plain");
  struct Strip {
    const char* in;
    const char* out;
  } strips[] = {{"trp_player", "player"}, {"spr_", ""}, {"none", "none"}, {"scn_town_1", "town_1"},
                {"psys_fire", "fire"}, {"track_x", "track_x"}};
  // Known prefixes alone are cut, and just once: "scn_town_1" keeps "town_1", "track_x" stays
  // whole because "track_" is not among them, and a bare "spr_" leaves an empty string.
  for (const Strip& s : strips) EXPECT_EQ(StripPrefix(s.in), s.out) << s.in;
  EXPECT_TRUE(IsNumber("5"));
  EXPECT_TRUE(IsNumber("-1.5e3"));
  EXPECT_FALSE(IsNumber("\"trp_a\""));
  EXPECT_FALSE(IsNumber("reg5"));
  EXPECT_FALSE(IsNumber(""));
}

// The two names-only id rules: trimmed, or as the record stands, ending at
// a blank or at any of the given characters.
TEST(TextHelpers, NamesOnlyIds) {
  // A text without a closing blank has no id, which is why "lonely" gives an empty string in all
  // three columns. A line break ends the id only when it is passed as a break character; otherwise
  // "scn_a\r\n" keeps its line end. Where the text is not trimmed, a leading blank ends the id at
  // once and leaves it empty.
  struct Case {
    const char* text;
    const char* trimmed;
    const char* as_it_stands;
    const char* at_break;  // LeadingId(text, " \r\n")
  } cases[] = {
      {"trp_a Name 0", "trp_a", "trp_a", "trp_a"},
      {"  trp_a Name", "trp_a", "", ""},
      {"scn_a\r\n 2 1", "scn_a\r\n", "scn_a\r\n", "scn_a"},
      {"lonely", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesOnlyId(c.text), c.trimmed) << c.text;
    EXPECT_EQ(LeadingId(c.text), c.as_it_stands) << c.text;
    EXPECT_EQ(LeadingId(c.text, " \r\n"), c.at_break) << c.text;
  }
}

// 0x81 0x5F is one GBK character whose second byte looks like '_', 0x81 0x5C
// one whose second byte looks like a backslash: each code page given reads
// them its own way, whatever the module's code page is.
TEST(TextHelpers, DoubleByteTrailIsNotAnUnderscore) {
  const CodePage gbk = CodePage::Named("GBK");
  const CodePage latin = CodePage::Named("CP1252");
  EXPECT_EQ(DisplayText("\x81\x5F_a", gbk), "\x81\x5F a");
  EXPECT_EQ(DisplayText("\x81\x5F_a", latin), "\x81  a");
  std::string blanks = "\x81\x5F_";
  // The count covers replaced characters only: the 0x5F inside the GBK pair is passed over, so 1
  // is returned and not 2.
  EXPECT_EQ(BlankOut(blanks, '_', gbk), 1u);
  std::string escaped;
  AppendEscaped(escaped, "\x81\x5C\"", gbk);
  EXPECT_EQ(escaped, "\x81\x5C\\\"");
  escaped.clear();
  // Read as single bytes, 0x5C is a real backslash and is doubled, then the quote gets its own,
  // making three backslashes before the quote. Under GBK above, there is just the quote's one.
  AppendEscaped(escaped, "\x81\x5C\"", latin);
  EXPECT_EQ(escaped, "\x81\\\\\\\"");
}

// A CR directly before an LF is left alone, so CRLF line ends survive; the CR at the very end of
// the text has nothing after it and is turned into an LF too.
TEST(TextHelpers, LoneCrToLf) {
  std::string text = "a\rb\r\nc\r";
  LoneCrToLf(text, CodePage{});
  EXPECT_EQ(text, "a\nb\r\nc\n");
}

// Both readers take the position by reference and leave it at the start of the next record, so
// every call here goes on from the one before.
TEST(Framing, MultiLineAndBlankLineReads) {
  std::string_view text = "l1\r\nl2\r\nl3";
  size_t pos = 0;
  EXPECT_EQ(MultiLineRead(text, pos, 2), "l1\r\nl2");
  // Fewer lines than asked for are returned as they are, and a further read at the end gives an
  // empty text without moving past it.
  EXPECT_EQ(MultiLineRead(text, pos, 2), "l3");
  EXPECT_EQ(pos, text.size());
  EXPECT_EQ(MultiLineRead(text, pos, 2), "");

  std::string_view blank = "a b\r\nc\r\n\r\n  \r\nd\r\n\r\n\r\n";
  pos = 0;
  // The separator is matched from the LF on, so the CR of the record's last line stays in the
  // result. Further blank lines, even one holding only spaces, are skipped, which puts the
  // position on "d".
  EXPECT_EQ(BlankLineRead(blank, pos), "a b\r\nc\r");
  EXPECT_EQ(blank.substr(pos, 1), "d");
  EXPECT_EQ(BlankLineRead(blank, pos), "d\r");
  EXPECT_EQ(pos, blank.size() - 2);  // only separators remain: stop right after the match
}

// Only blanks split tokens here, so a tab stays inside "a\tb". Reading a token uses up the one
// blank behind it, which is why RestText still starts with a blank, and RestText itself uses up
// nothing: the following Next gives "c". A token that is no number reads as 0 but is consumed all
// the same, and Next at the end gives an empty text.
TEST(TokenCursor, TabsAreNotDelimitersAndRestTextReadsOn) {
  TokenCursor cursor = TokenCursor::Open("  a\tb  c d");
  EXPECT_EQ(cursor.Next(), "a\tb");
  EXPECT_EQ(cursor.RestText(), " c d");
  EXPECT_EQ(cursor.Next(), "c");
  EXPECT_EQ(cursor.NextInteger(), 0);  // "d"
  EXPECT_FALSE(cursor.HasToken());
  EXPECT_EQ(cursor.Next(), "");
}

struct Rec : CModuleObject {};

// Loads a file with the id of each record as its only content. The index is the one the loader
// passes in, not a count kept here, so tests can see how the loader numbers records. The result is
// null when the file gives no list.
std::unique_ptr<RecordList<Rec>> LoadNames(const std::filesystem::path& path, const FrameLayout& layout,
                                          LoadFailure* failure = nullptr) {
  return LoadRecords<Rec>(path, layout, CodePage{}, failure, [](std::string_view text, int32_t index) {
    auto r = std::make_unique<Rec>();
    r->index = index;
    r->id = NamesOnlyId(text);
    return r;
  });
}

// A wrong header, a bad count or a zero byte leaves no list at all, whereas too many or too few
// records still give a list together with a failure kind. Callers therefore have to look at both:
// a list that is not null may be incomplete.
TEST(LoaderFrame, HeaderCountAndGaps) {
  test::TempDir dir;
  const FrameLayout layout{"scriptsfile", Framing::kLines, 1};
  struct Case {
    const char* name;
    // Held as a string_view because some cases contain zero bytes, at which a plain C string would
    // end.
    std::string_view content;
    int expected_records;  // -1: no list
    LoadFailure::Kind failure;
  } cases[] = {
      {"version ignored", "scriptsfile version 99\r\n2\r\na 1\r\nb 2\r\n", 2, LoadFailure::Kind::kNone},
      {"byte order mark", "\xEF\xBB\xBFscriptsfile version 1\r\n1\r\na 1\r\n", -1, LoadFailure::Kind::kWrongHeader},
      // Only a count line that says 0 declares no records: without one the file is cut.
      {"header only", "scriptsfile version 1\r\n", -1, LoadFailure::Kind::kBadCount},
      {"no line feed", "scriptsfile", -1, LoadFailure::Kind::kBadCount},
      {"blank count line", "scriptsfile version 1\r\n  \r\n\r\n", -1, LoadFailure::Kind::kBadCount},
      {"count zero", "scriptsfile\r\n0\r\n", 0, LoadFailure::Kind::kNone},
      // Records after the declared ones, and counts that are no count, are reported.
      {"records beyond zero", "scriptsfile\r\n0\r\na 1\r\n", 0, LoadFailure::Kind::kExtraRecords},
      {"count negative", "scriptsfile\r\n-4\r\na 1\r\n", -1, LoadFailure::Kind::kBadCount},
      {"count beyond 31 bits", "scriptsfile\r\n3000000000\r\n", -1, LoadFailure::Kind::kBadCount},
      {"count unreadable", "scriptsfile\r\n12a\r\na 1\r\n", -1, LoadFailure::Kind::kBadCount},
      {"count with zeros", "scriptsfile\r\n002 more\r\na 1\r\nb 1\r\n", 2, LoadFailure::Kind::kNone},
      {"count with plus sign", "scriptsfile\r\n+2\r\na 1\r\nb 1\r\n", -1, LoadFailure::Kind::kBadCount},
      {"count smaller", "scriptsfile\r\n3\r\na 1\r\nb 1\r\nc 1\r\nd 1\r\ne 1\r\n", 3,
       LoadFailure::Kind::kExtraRecords},
      // A text that ends before its declared records keeps what it has but is reported.
      {"count larger", "scriptsfile\r\n9\r\na 1\r\nb 1\r\n", 2, LoadFailure::Kind::kTruncated},
      // The game would stop at a zero byte: the file is refused, not cut there.
      {"zero byte", "scriptsfile\r\n3\r\na 1\r\n\0b 1\r\n"sv, -1, LoadFailure::Kind::kZeroByte},
      {"zero bytes after the records", "scriptsfile\r\n1\r\na 1\r\n\0\0"sv, -1, LoadFailure::Kind::kZeroByte},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file, so the load has to follow the write within the same
    // pass.
    std::filesystem::path path = dir.Write("scripts.txt", c.content);
    LoadFailure failure;
    auto list = LoadRecords<Rec>(path, layout, CodePage{}, &failure, [](std::string_view text, int32_t index) {
      auto r = std::make_unique<Rec>();
      r->index = index;
      r->id = NamesOnlyId(text);
      return r;
    });
    if (c.expected_records < 0) {
      EXPECT_EQ(list, nullptr) << c.name;
    } else {
      ASSERT_NE(list, nullptr) << c.name;
      EXPECT_EQ(static_cast<int>(list->size()), c.expected_records) << c.name;
    }
    EXPECT_EQ(failure.kind, c.failure) << c.name;
  }
  LoadFailure missing;
  EXPECT_EQ(LoadNames(dir.path() / "nothing.txt", layout), nullptr);
  EXPECT_EQ(ReadModuleText(dir.path() / "nothing.txt", &missing), std::nullopt);
  EXPECT_EQ(missing.kind, LoadFailure::Kind::kCannotOpen);
  // The message names the file without its directory and ends with the system's own error text.
  EXPECT_EQ(missing.Describe(), "nothing.txt: could not be opened: No such file or directory");
}

// The count of 3 covers "a", the empty line and "c", so "d" is never reached. The empty line gets
// no index, which leaves "c" with 1 and nothing at 2.
TEST(LoaderFrame, EmptyRecordUsesCountButNoIndex) {
  test::TempDir dir;
  auto path = dir.Write("f.txt", "scriptsfile\r\n3\r\na 1\r\n\r\nc 1\r\nd 1\r\n");
  auto list = LoadNames(path, {"scriptsfile", Framing::kLines, 1});
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].id, "c");
  EXPECT_EQ(list->FindByIndex(1)->id, "c");
  EXPECT_EQ(list->FindByIndex(2), nullptr);
}

// The second record is ended by the file's end and not by a blank line, and it still has to be
// kept without a failure being reported, whichever line end is used.
TEST(LoaderFrame, LineEndsReadAlike) {
  test::TempDir dir;
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string text = std::string("troopsfile") + end + "2" + end + "a x" + end + end + "b y" + end;
    LoadFailure failure;
    auto list = LoadNames(dir.Write("f.txt", text), {"troopsfile", Framing::kBlankLine}, &failure);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u) << text;
    EXPECT_EQ((*list)[1].id, "b");
    EXPECT_FALSE(failure) << failure.Describe();
  }
}

// An empty header name means that no header line is expected, so the count is read from the very
// first line.
TEST(LoaderFrame, WithoutHeaderCountIsFirstLine) {
  test::TempDir dir;
  auto path = dir.Write("meshes.txt", "2\r\nmesh_a 0\r\nmesh_b 0\r\n");
  auto list = LoadNames(path, {"", Framing::kLines, 1});
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].id, "mesh_b");
}

// Token stream: line breaks anywhere are blanks; the count bounds the parser
// calls, and a parser that finds no token left ends the load.
TEST(LoaderFrame, TokenStreamCountAndLineBreaks) {
  test::TempDir dir;
  // Returning null is the signal that stops the load. The cursor is shared by all calls, so the
  // token check must come before anything is read, or a missing record would become one with an
  // empty id.
  auto parse = [](TokenCursor& cursor, int32_t index) -> std::unique_ptr<Rec> {
    if (!cursor.HasToken()) return nullptr;
    auto r = std::make_unique<Rec>();
    r->index = index;
    r->id = std::string(cursor.Next());
    r->id += ":" + std::to_string(cursor.NextInteger());
    return r;
  };
  auto ids = [](const RecordList<Rec>& list) {
    std::string out;
    for (const Rec& r : list) out += r.id + ";";
    return out;
  };
  const FrameLayout stream{"triggersfile", Framing::kTokenStream};
  // The count of 2 stops the load before "z 3", and the second record's id and number are joined
  // across a line break.
  auto list = LoadRecords<Rec>(dir.Write("a.txt", "triggersfile\r\n2\r\nx 1\r\ny\r\n2 z 3\r\n"), stream, CodePage{},
                               nullptr, parse);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ids(*list), "x:1;y:2;");
  // Five records are declared but the text ends after "y": its missing number reads as 0, and the
  // third call finds no token and ends the load with two records.
  list = LoadRecords<Rec>(dir.Write("b.txt", "triggersfile\r\n5\r\nx 1 y"), stream, CodePage{}, nullptr, parse);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ids(*list), "x:1;y:0;");
  EXPECT_EQ(list->FindByIndex(1)->id, "y:0");

  // First line skipped unexamined, count on the second.
  const FrameLayout skipped{"", Framing::kTokenStream, 1, true};
  // The 7 on the skipped line must not be taken as the count; the 1 below it is, so "y 5" stays
  // unread.
  list = LoadRecords<Rec>(dir.Write("c.txt", "7 anything\r\n1\r\nx 4 y 5\r\n"), skipped, CodePage{}, nullptr, parse);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ids(*list), "x:4;");
}

// Ids and indexes may repeat, and the record appended first is the one found: "dup" gives index 1
// and not 2, and index 1 gives "dup" and not "b". The free functions accept a null list, so
// callers need no check of their own for a list that was not loaded.
TEST(RecordList, FirstRecordWinsAndAbsentListFindsNothing) {
  RecordList<Rec> list;
  for (auto [index, id] : {std::pair{0, "a"}, {1, "dup"}, {2, "dup"}, {1, "b"}}) {
    auto r = std::make_unique<Rec>();
    r->index = index;
    r->id = id;
    list.Append(std::move(r));
  }
  EXPECT_EQ(list.FindById("dup")->index, 1);
  EXPECT_EQ(list.FindByIndex(1)->id, "dup");
  EXPECT_EQ(list.FindById(""), nullptr);
  const RecordListBase* absent = nullptr;
  EXPECT_EQ(FindByIndex(absent, 0), nullptr);
  EXPECT_EQ(FindById(absent, "a"), nullptr);
}

// Names alone, kept in blocks: the same lookups across block ends, and a
// numbering that stops being dense part way.
TEST(RecordList, PlainRecordsLookUpAsOthers) {
  RecordList<CModuleObject> list;
  constexpr int kRecords = 600;
  // Position 500 gets index 7, so 7 occurs twice and 500 not at all. Lookups by index can no
  // longer treat the index as the position from there on, yet 599 must still be found.
  for (int i = 0; i < kRecords; ++i) list.AppendName(i == 500 ? 7 : i, std::to_string(i));
  ASSERT_EQ(list.size(), size_t{kRecords});
  EXPECT_EQ(list[255].id, "255");
  EXPECT_EQ(list[256].id, "256");
  EXPECT_EQ(list.FindByIndex(7)->id, "7");  // the first with the index
  EXPECT_EQ(list.FindByIndex(599)->id, "599");
  EXPECT_EQ(list.FindByIndex(500), nullptr);
  EXPECT_EQ(list.FindById("300")->index, 300);
  int count = 0;
  // Counting ids that are not empty shows that iteration visits all 600 records with their names
  // in place.
  for (const CModuleObject& r : list) count += r.id.empty() ? 0 : 1;
  EXPECT_EQ(count, kRecords);
}

#ifndef _WIN32  // Windows asks the system for its ANSI code page
// Language and region both matter, as zh_CN and zh_TW get different pages. A locale without a page
// of its own in this table, such as "C", gets CP1252.
TEST(CodePage, LocaleDefaults) {
  struct Case {
    const char* locale;
    const char* page;
  } cases[] = {{"zh_CN.UTF-8", "GBK"}, {"zh_TW.UTF-8", "BIG5"}, {"ja_JP.UTF-8", "SHIFT_JIS"},
               {"ko_KR.UTF-8", "CP949"}, {"en_US.UTF-8", "CP1252"}, {"C", "CP1252"}};
  for (const Case& c : cases) EXPECT_EQ(DefaultCodePageForLocale(c.locale), c.page) << c.locale;
}
#endif

}  // namespace
}  // namespace zce

namespace zce {
namespace {

// What a number field may hold: an optional '-' and decimal digits; a float
// field one '.' with digits more.
TEST(NumberFields, DecimalOnly) {
  // The float rule also accepts whole integers, but a '.' needs digits on both sides, so "1." and
  // ".5" fail. The tokens are string_views so that "1\0" keeps its zero byte and is refused for
  // it.
  struct Case {
    std::string_view token;
    bool integer;
    bool floating;
  } cases[] = {
      {"0", true, true},           {"-17", true, true},        {"0005", true, true},
      {"2.000000", false, true},   {"-0.5", false, true},      {"", false, false},
      {"-", false, false},         {"+5", false, false},       {"1e3", false, false},
      {"1.", false, false},        {".5", false, false},       {"1.2.3", false, false},
      {"0x1F", false, false},      {"1118481O", false, false}, {"12l", false, false},
      {"--1", false, false},       {"inf", false, false},      {"1\0"sv, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDecimalInteger(c.token), c.integer) << c.token;
    EXPECT_EQ(IsDecimalFloat(c.token), c.floating) << c.token;
  }
}

}  // namespace
}  // namespace zce
