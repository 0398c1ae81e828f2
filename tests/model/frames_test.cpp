/*
 * Checks how module text is cut into records and turned into objects. The first tests call the id,
 * line and token helpers directly on short strings, with a position that each read moves on. The
 * loader tests write a small file into a temporary folder, describe its shape with a FrameLayout
 * and run LoadRecords over it. A callback builds each record, from its framed text or from a
 * shared token cursor, and the result pairs a list, which may be null, with a report of what went
 * wrong.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/codepage.h"
#include "model/frames.h"
#include "model/line_ends.h"
#include "model/load_failure.h"
#include "model/module_text.h"
#include "model/record.h"
#include "model/record_parse.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using namespace std::literals;

// The two names-only id rules: trimmed, or as the record stands, ending at
// a blank or at any of the given characters.
TEST(TextHelpers, NamesOnlyIds) {
  // An id needs a character that ends it, so "lonely" gives an empty one. Untrimmed, a leading
  // blank ends the id at once, and in "scn_a\r\n 2 1" the line break stays in the id unless \r and
  // \n are passed as breaks too.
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

// The \r at the very end has no \n after it, so it counts as lone, while the \r\n pair keeps both
// bytes.
TEST(TextHelpers, LoneCrToLf) {
  std::string text = "a\rb\r\nc\r";
  LoneCrToLf(text, CodePage{});
  EXPECT_EQ(text, "a\nb\r\nc\n");
}

TEST(Framing, MultiLineAndBlankLineReads) {
  std::string_view text = "l1\r\nl2\r\nl3";
  size_t pos = 0;
  // Line breaks between the lines read stay in the result. The one after the last line is consumed
  // but not returned, so the next read starts at "l3".
  EXPECT_EQ(MultiLineRead(text, pos, 2), "l1\r\nl2");
  EXPECT_EQ(MultiLineRead(text, pos, 2), "l3");
  EXPECT_EQ(pos, text.size());
  EXPECT_EQ(MultiLineRead(text, pos, 2), "");

  std::string_view blank = "a b\r\nc\r\n\r\n  \r\nd\r\n\r\n\r\n";
  pos = 0;
  // The match starts at the \n, which leaves the \r on the record. The line holding only blanks
  // belongs to the separator, so the position lands directly on "d".
  EXPECT_EQ(BlankLineRead(blank, pos), "a b\r\nc\r");
  EXPECT_EQ(blank.substr(pos, 1), "d");
  EXPECT_EQ(BlankLineRead(blank, pos), "d\r");
  EXPECT_EQ(pos, blank.size() - 2);  // only separators remain: stop right after the match
}

TEST(TokenCursor, TabsAreNotDelimitersAndRestTextReadsOn) {
  TokenCursor cursor = TokenCursor::Open("  a\tb  c d");
  EXPECT_EQ(cursor.Next(), "a\tb");
  // Of the two blanks after the token, one is consumed as its delimiter and the other stays in the
  // rest. RestText does not advance the cursor: the next token is still "c".
  EXPECT_EQ(cursor.RestText(), " c d");
  EXPECT_EQ(cursor.Next(), "c");
  EXPECT_EQ(cursor.NextInteger(), 0);  // "d"
  EXPECT_FALSE(cursor.HasToken());
  EXPECT_EQ(cursor.Next(), "");
}

struct Rec : CModuleObject {};

// The list is null when the file is refused, so callers check it before use. A null failure drops
// the report.
std::unique_ptr<RecordList<Rec>> LoadNames(const std::filesystem::path& path, const FrameLayout& layout,
                                          LoadFailure* failure = nullptr) {
  Loaded<Rec> loaded = LoadRecords<Rec>(path, layout, CodePage{}, [](std::string_view text, int32_t index) {
    auto r = std::make_unique<Rec>();
    r->index = index;
    r->id = NamesOnlyId(text);
    return r;
  });
  if (failure) *failure = std::move(loaded.report);
  return std::move(loaded.records);
}

TEST(LoaderFrame, HeaderCountAndGaps) {
  test::TempDir dir;
  const FrameLayout layout{"scriptsfile", Framing::kLines, 1};
  struct Case {
    const char* name;
    // A string_view with the sv suffix keeps the length of content that holds zero bytes; a plain
    // C string would end at the first one.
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
    std::filesystem::path path = dir.Write("scripts.txt", c.content);
    LoadFailure failure;
    auto list = LoadNames(path, layout, &failure);
    // Null and empty lists are different results: a count line of 0 gives an empty list, a refused
    // file none at all.
    if (c.expected_records < 0) {
      EXPECT_EQ(list, nullptr) << c.name;
    } else {
      ASSERT_NE(list, nullptr) << c.name;
      EXPECT_EQ(static_cast<int>(list->size()), c.expected_records) << c.name;
    }
    // Checked in both branches, because a list can come with a failure: kExtraRecords and
    // kTruncated still deliver the records that were read.
    EXPECT_EQ(failure.kind, c.failure) << c.name;
  }
  LoadFailure missing;
  EXPECT_EQ(LoadNames(dir.path() / "nothing.txt", layout), nullptr);
  // Reads the missing file directly to get the report, since the LoadNames call before it passes
  // no failure and tests only the null list.
  EXPECT_EQ(ReadModuleText(dir.path() / "nothing.txt", &missing), std::nullopt);
  EXPECT_EQ(missing.kind, LoadFailure::Kind::kCannotOpen);
  EXPECT_EQ(missing.Describe(), "nothing.txt: could not be opened: No such file or directory");
}

TEST(LoaderFrame, EmptyRecordUsesCountButNoIndex) {
  test::TempDir dir;
  // The count of 3 is used up by "a 1", the empty line and "c 1", so "d 1" is not loaded. The
  // empty line yields no record and takes no index, which gives c index 1 instead of 2.
  auto path = dir.Write("f.txt", "scriptsfile\r\n3\r\na 1\r\n\r\nc 1\r\nd 1\r\n");
  auto list = LoadNames(path, {"scriptsfile", Framing::kLines, 1});
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].id, "c");
  EXPECT_EQ(list->FindByIndex(1)->id, "c");
  EXPECT_EQ(list->FindByIndex(2), nullptr);
}

TEST(LoaderFrame, LineEndsReadAlike) {
  test::TempDir dir;
  for (const char* end : {"\r\n", "\n", "\r"}) {
    // The doubled line end separates the two records; the last one is closed by a single line end
    // and the end of the text.
    std::string text = std::string("troopsfile") + end + "2" + end + "a x" + end + end + "b y" + end;
    LoadFailure failure;
    auto list = LoadNames(dir.Write("f.txt", text), {"troopsfile", Framing::kBlankLine}, &failure);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u) << text;
    EXPECT_EQ((*list)[1].id, "b");
    EXPECT_FALSE(failure) << failure.Describe();
  }
}

TEST(LoaderFrame, WithoutHeaderCountIsFirstLine) {
  test::TempDir dir;
  auto path = dir.Write("meshes.txt", "2\r\nmesh_a 0\r\nmesh_b 0\r\n");
  // An empty header word means there is no header line to match, so the 2 on the first line is
  // taken as the count.
  auto list = LoadNames(path, {"", Framing::kLines, 1});
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].id, "mesh_b");
}

// Token stream: line breaks anywhere are blanks; the count bounds the parser
// calls, and a parser that finds no token left ends the load.
TEST(LoaderFrame, TokenStreamCountAndLineBreaks) {
  test::TempDir dir;
  // The token check has to come first: on an exhausted cursor Next gives "" and NextInteger gives
  // 0, which would make a bogus record ":0".
  auto parse = [](TokenCursor& cursor, int32_t index) -> std::unique_ptr<Rec> {
    if (!cursor.HasToken()) return nullptr;
    auto r = std::make_unique<Rec>();
    r->index = index;
    r->id = std::string(cursor.Next());
    r->id += ':';
    r->id += std::to_string(cursor.NextInteger());
    return r;
  };
  auto ids = [](const RecordList<Rec>& list) {
    std::string out;
    for (const Rec& r : list) out += r.id + ";";
    return out;
  };
  const FrameLayout stream{"triggersfile", Framing::kTokenStream};
  // The number of y stands on the following line and is still found. After two calls the count is
  // reached, so "z 3" stays unread.
  auto list = LoadRecords<Rec>(dir.Write("a.txt", "triggersfile\r\n2\r\nx 1\r\ny\r\n2 z 3\r\n"), stream, CodePage{}, parse).records;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ids(*list), "x:1;y:2;");
  // Five records are declared but the third call finds no token and returns null, which ends the
  // load with two kept. The number missing after y reads as 0.
  list = LoadRecords<Rec>(dir.Write("b.txt", "triggersfile\r\n5\r\nx 1 y"), stream, CodePage{}, parse).records;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ids(*list), "x:1;y:0;");
  EXPECT_EQ(list->FindByIndex(1)->id, "y:0");

  // First line skipped unexamined, count on the second.
  const FrameLayout skipped{"", Framing::kTokenStream, 1, true};
  // The 7 is not taken as a count; the 1 below it is, so "y 5" is left over.
  list = LoadRecords<Rec>(dir.Write("c.txt", "7 anything\r\n1\r\nx 4 y 5\r\n"), skipped, CodePage{}, parse).records;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ids(*list), "x:4;");
}

}  // namespace
}  // namespace zce
