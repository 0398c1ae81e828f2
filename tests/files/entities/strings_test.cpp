/*
 * Checks the loaders of strings.txt and quick_strings.txt and the writer for the former. Loaded
 * lists are reduced to plain entries of index, id and text so that a whole list can be compared at
 * once. The two formats differ at the top: strings.txt has a version line before its count, while
 * quick strings begin with the count itself. In both, blank lines yield no record and the indexes
 * stay dense, which matters because an index is the position a reference uses. The last test loads
 * a sample module from the source tree.
 */
#include "files/entities/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/entities/quick_strings.h"
#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

using test::ReadFile;
using test::TempDir;

// The field order is relied on by the brace lists in the tests, which give index, id and text in
// that order.
struct Entry {
  int32_t index;
  std::string id;
  std::string text;
};

// A template, because strings and quick strings need not share a record type; any record with
// index, id and text members will do.
template <class T>
std::vector<Entry> Entries(const RecordList<T>& list) {
  std::vector<Entry> entries;
  for (const T& r : list) entries.push_back({r.index, r.id, r.text});
  return entries;
}

// Comparing two vectors of Entry needs this operator. It has to live in the namespace of Entry so
// that argument lookup finds it from inside the library.
bool operator==(const Entry& a, const Entry& b) { return a.index == b.index && a.id == b.id && a.text == b.text; }

// GoogleTest finds this by argument lookup and uses it in failure messages; without it an Entry
// would be shown as raw bytes.
void PrintTo(const Entry& e, std::ostream* os) { *os << "{" << e.index << ", " << e.id << ", " << e.text << "}"; }

TEST(LoadStrings, RecordsInDisplayFormWithDenseIndexes) {
  TempDir dir;
  auto list = LoadStrings(ConversionContext{},
                          dir.Write("strings.txt",
                                    "stringsfile version 1\r\n6\r\n"
                                    "str_hello Hello_\"world\" extra tokens\r\n"
                                    "   \r\n"  // no token: no record, no index
                                    "str_bare\r\n"
                                    "str_blank _\r\n"
                                    "str_last Bye\r\n"),
                          LoadMode::kFull);
  ASSERT_TRUE(list);
  // The third and later tokens of a line are dropped, so "extra tokens" is gone. A lone underscore
  // is a text of one blank, which differs from the missing text of str_bare.
  std::vector<Entry> expected = {{0, "str_hello", "Hello \\\"world\\\""},
                                 {1, "str_bare", ""},
                                 {2, "str_blank", " "},
                                 {3, "str_last", "Bye"}};
  EXPECT_EQ(Entries(*list), expected);
  // Names only: the same records without their texts.
  auto names = LoadStrings(ConversionContext{}, dir.path() / "strings.txt", LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  // Clearing the texts in the expected list proves that ids and indexes are the same in both
  // modes.
  for (Entry& e : expected) e.text.clear();
  EXPECT_EQ(Entries(*names), expected);
}

TEST(LoadStrings, LineEndsOfAnyKindReadAlike) {
  TempDir dir;
  const std::vector<Entry> expected = {{0, "str_a", "A"}, {1, "str_b", "B b"}, {2, "str_c", "C"}};
  // The three inputs use CR LF, CR alone and LF alone. The last also has no line end after its
  // final record, which must not be lost.
  for (const char* text : {"stringsfile version 1\r\n3\r\nstr_a A\r\nstr_b B_b\r\nstr_c C\r\n",
                           "stringsfile version 1\r3\rstr_a A\rstr_b B_b\rstr_c C\r",
                           "stringsfile version 1\n3\nstr_a A\nstr_b B_b\nstr_c C"}) {
    auto list = LoadStrings(ConversionContext{}, dir.Write("strings.txt", text), LoadMode::kFull);
    ASSERT_TRUE(list) << text;
    EXPECT_EQ(Entries(*list), expected) << text;
  }
}

TEST(LoadStrings, CountBoundsTheRecords) {
  TempDir dir;
  auto list = LoadStrings(ConversionContext{},
                          dir.Write("strings.txt", "stringsfile version 1\r\n2\r\nstr_a A\r\nstr_b B\r\nstr_c C\r\n"),
                          LoadMode::kFull);
  ASSERT_TRUE(list);
  // The declared count of 2 is an upper limit, so str_c is left unread.
  EXPECT_EQ(list->size(), 2u);
}

TEST(LoadStrings, NoListWithoutFileOrHeader) {
  TempDir dir;
  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadStrings(ConversionContext{}, dir.path() / "strings.txt", LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kCannotOpen);
  EXPECT_FALSE(test::Take(LoadStrings(ConversionContext{}, dir.Write("strings.txt", "stringfile\r\n1\r\nstr_a A\r\n"),
                           LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kWrongHeader);
}

TEST(WriteStrings, ByteExact) {
  ConversionContext context;
  TempDir dir;
  dir.Write("strings.txt",
            "stringsfile version 1\r\n4\r\n"
            "str_hello Hello_\"world\"\r\n"
            "str_empty\r\n"
            "str_quote (\"str_x\r\n"
            "no_prefix Plain\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  std::filesystem::path out = dir.path() / "module_strings.py";
  ASSERT_TRUE(WriteStrings(database, context, database.FilePath("strings.txt"), out));
  // The prefix is removed at the start of the id and nowhere else: str_ inside the text of
  // str_quote survives, with its underscore turned into a blank. An id without the prefix is kept
  // whole.
  EXPECT_EQ(ReadFile(out),
            "strings = [\r\n\r\n"
            "(\"hello\", \"Hello \\\"world\\\"\"),\r\n"
            "(\"empty\", \"\"),\r\n"
            "(\"quote\", \"(\\\"str x\"),\r\n"
            "(\"no_prefix\", \"Plain\"),\r\n"
            "\r\n]");
}

TEST(LoadQuickStrings, CountAndLines) {
  TempDir dir;
  struct Case {
    const char* text;
    std::vector<Entry> expected;
  } cases[] = {
      {"0\r\n", {}},
      {"2\r\nqstr_a A_a\r\nqstr_b B\r\nqstr_c C\r\n", {{0, "qstr_a", "A a"}, {1, "qstr_b", "B"}}},
      // A count beyond the lines; blank lines use up count but take no index.
      {"9\r\nqstr_a A\r\n\r\n  \r\nqstr_\"q\" Say_\"hi\"", {{0, "qstr_a", "A"}, {1, "qstr_\"q\"", "Say \\\"hi\\\""}}},
  };
  for (const Case& c : cases) {
    LoadFailure failure;  // the count of 9 is reported; the records read are kept
    auto list =
        test::Take(LoadQuickStrings(ConversionContext{}, dir.Write("quick_strings.txt", c.text), LoadMode::kFull), failure);
    ASSERT_TRUE(list) << c.text;
    EXPECT_EQ(Entries(*list), c.expected) << c.text;
  }
  // A count that cannot be read gives no list, unlike a count of 0, which gives an empty one.
  EXPECT_FALSE(LoadQuickStrings(ConversionContext{}, dir.Write("quick_strings.txt", "not a number\r\nqstr_a A\r\n"),
                                LoadMode::kFull));
  EXPECT_FALSE(LoadQuickStrings(ConversionContext{}, dir.path() / "missing.txt", LoadMode::kFull));
}

TEST(StringsSample, LoadsWhole) {
  // ZCE_SOURCE_DIR has to be defined by the build as a string. The sizes below depend on the
  // sample files, so adding or removing a string there means changing them here.
  const std::filesystem::path sample = std::filesystem::path(ZCE_SOURCE_DIR) / "examples/sample_module";
  auto strings = LoadStrings(ConversionContext{}, sample / "strings.txt", LoadMode::kFull);
  ASSERT_TRUE(strings);
  EXPECT_EQ(strings->size(), 8u);
  auto quick = LoadQuickStrings(ConversionContext{}, sample / "quick_strings.txt", LoadMode::kFull);
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->size(), 4u);
}

}  // namespace
}  // namespace zce
