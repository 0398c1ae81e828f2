/*
 * Checks how scripts are read from their text list, with or without their blocks, and printed as
 * Python entries. A script takes two lines of text, a name with a value and then an operation
 * count with the operations. Most tests share kScripts, whose four records cover a good block, an
 * empty one, a fractional value and a failing block. For a call to another script to print its
 * name, the names have to be loaded into the database before the writer runs.
 */
#include "files/code/scripts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/database.h"
#include "model/context.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

// Size in bytes of the fixed text in front of the first entry. The writing tests cut the output at
// this offset, so a change to that text, even by one byte, has to be matched here.
constexpr size_t kPreambleLength = 1012;

// assign, try_begin, call_script heal_party (script 2), try_end; an empty
// block; a value with decimals; a block that fails to read, last in the file.
constexpr std::string_view kScripts =
    "scriptsfile version 1\r\n"
    "4\r\n"
    "game_start -1\r\n"
    " 4 2133 2 72057594037927937 5 4 0 1 2 936748722493063170 72057594037927937 3 0 \r\n"
    "empty_script 0\r\n"
    " 0 \r\n"
    "heal_party 2.7\r\n"
    " 1 2133 2 72057594037927938 1 \r\n"
    "broken -1\r\n"
    " 1 2133 25 1 \r\n";

// A value with decimals loses its fraction, so 2.7 is read as 2. A script whose block is empty or
// fails to read still keeps its place in the list, which holds the indexes of later scripts
// steady.
TEST(LoadScripts, FullModeReadsValueAndBlock) {
  test::TempDir dir;
  auto scripts = LoadScripts(ConversionContext{}, dir.Write("scripts.txt", kScripts), LoadMode::kFull);
  ASSERT_TRUE(scripts);
  ASSERT_EQ(scripts->size(), 4u);
  struct Expect {
    const char* id;
    int32_t value;
    int operations;  // -1: no block
  } expected[] = {{"game_start", -1, 4}, {"empty_script", 0, -1}, {"heal_party", 2, 1}, {"broken", -1, -1}};
  for (size_t i = 0; i < 4; ++i) {
    const CModuleScript& script = (*scripts)[i];
    EXPECT_EQ(script.index, static_cast<int32_t>(i));
    EXPECT_EQ(script.id, expected[i].id);
    EXPECT_EQ(script.value, expected[i].value) << expected[i].id;
    EXPECT_EQ(script.block ? static_cast<int>(script.block->size()) : -1, expected[i].operations) << expected[i].id;
  }
  // Both empty_script and broken come back without a block; the error line tells them apart. It is
  // 0 when nothing failed, otherwise the number of the failing operation counted from 1.
  EXPECT_EQ((*scripts)[3].block.error.line, 1);
  EXPECT_STREQ((*scripts)[3].block.error.message, "Invalid Operation - Wrong Number of Parameters");
  EXPECT_EQ((*scripts)[1].block.error.line, 0);
}

TEST(LoadScripts, ShortRecords) {
  test::TempDir dir;
  // One token: no value, no block. Two tokens: a value, no block.
  auto scripts = LoadScripts(ConversionContext{},
                             dir.Write("scripts.txt", "scriptsfile version 1\r\n2\r\nsolo\r\n\r\npair 7\r\n\r\n"),
                             LoadMode::kFull);
  // The blank line after each name line takes the place of the block line, so pair is read as the
  // next record and not as operations of solo.
  ASSERT_TRUE(scripts);
  ASSERT_EQ(scripts->size(), 2u);
  EXPECT_EQ((*scripts)[0].id, "solo");
  EXPECT_EQ((*scripts)[0].value, 0);
  EXPECT_FALSE((*scripts)[0].block);
  EXPECT_EQ((*scripts)[1].id, "pair");
  EXPECT_EQ((*scripts)[1].value, 7);
  EXPECT_FALSE((*scripts)[1].block);
}

TEST(LoadScripts, NamesOnlyKeepsIdsOnly) {
  test::TempDir dir;
  auto scripts = LoadScripts(ConversionContext{}, dir.Write("scripts.txt", kScripts), LoadMode::kNamesOnly).records;
  ASSERT_TRUE(scripts);
  ASSERT_EQ(scripts->size(), 4u);
  EXPECT_EQ((*scripts)[2].id, "heal_party");
  EXPECT_EQ((*scripts)[2].index, 2);
  // The text says 2.7, but this mode leaves the value at its default along with the block. Id and
  // index are filled in, which is enough for lookups by name.
  EXPECT_EQ((*scripts)[2].value, 0);
  EXPECT_FALSE((*scripts)[0].block);
  EXPECT_EQ(FindById(scripts, "broken")->index, 3);
}

TEST(LoadScripts, NoList) {
  test::TempDir dir;
  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadScripts(ConversionContext{}, dir.path() / "scripts.txt", LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kCannotOpen);
  // The three bytes in front of the header are a UTF-8 byte order mark. They are not skipped, so
  // the first line no longer matches and the file is refused for its header, a different failure
  // from a file that is absent.
  EXPECT_FALSE(test::Take(LoadScripts(ConversionContext{}, dir.Write("scripts.txt", "\xEF\xBB\xBFscriptsfile version 1\r\n0\r\n"),
                           LoadMode::kNamesOnly), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kWrongHeader);
}

TEST(WriteScripts, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("scripts.txt", kScripts);
  CModuleDatabase database;
  database.folder = dir.path();
  // Names come first, since the call in game_start refers to its script by number:
  // 936748722493063170 is 13 * 2^56 + 2, and the 2 is the index of heal_party in this table.
  database.scripts = NamesOf(LoadScripts(ConversionContext{}, database.FilePath("scripts.txt"), LoadMode::kNamesOnly).records);
  ASSERT_TRUE(WriteScripts(database, context, database.FilePath("scripts.txt"), dir.path() / "module_scripts.py"));
  std::string out = test::ReadFile(dir.path() / "module_scripts.py");
  // substr throws when the offset lies past the end, so a short output has to stop the test here.
  ASSERT_GT(out.size(), kPreambleLength);
  // The empty block stays empty although the last block read failed; the
  // failed block names its own error as a comment.
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"game_start\",\r\n[\r\n"
            "    (assign, reg1, 5),\r\n"
            "    (try_begin),\r\n"
            "        (call_script, \"script_heal_party\", reg1),\r\n"
            "    (try_end),\r\n"
            "\r\n]),\r\n\r\n"
            "(\"empty_script\",\r\n[\r\n\r\n]),\r\n\r\n"
            "(\"heal_party\",\r\n[\r\n    (assign, reg2, 1),\r\n\r\n]),\r\n\r\n"
            "(\"broken\",\r\n[\r\n"
            "    # Error found on line 1: Invalid Operation - Wrong Number of Parameters\r\n"
            "\r\n]),\r\n\r\n"
            "\r\n]");
}

// Blocks are printed as they are read: lines already printed for a block
// that fails further on are taken back, also for a block too large to be
// held (about 4.8 MB of statements), which is then printed whole when it reads.
TEST(WriteScripts, BlockFailingLateLeavesOnlyItsErrorLine) {
  const std::string assign = "2133 2 72057594037927937 5 ";
  const std::string bad = "2133 25 1 ";
  std::string huge;
  for (int i = 0; i < 200000; ++i) huge += assign;
  struct Case {
    const char* name;
    std::string block;
    std::string expected;
  } cases[] = {
      {"small", "3 " + assign + assign + bad,
       "    # Error found on line 3: Invalid Operation - Wrong Number of Parameters\r\n"},
      {"huge, failing", "200001 " + huge + bad,
       "    # Error found on line 200001: Invalid Operation - Wrong Number of Parameters\r\n"},
      {"huge", "200000 " + huge, ""},
  };
  std::string statements;
  // Each printed statement is 24 bytes with its line break, so 200000 of them give 4800000 bytes.
  for (int i = 0; i < 200000; ++i) statements += "    (assign, reg1, 5),\r\n";
  cases[2].expected = statements;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionContext context;
    test::TempDir dir;
    // The second script shows that output goes on at the right place after a block has been taken
    // back or printed whole.
    dir.Write("scripts.txt", "scriptsfile version 1\r\n2\r\nfirst -1\r\n " + c.block +
                                 "\r\nsecond -1\r\n 1 " + assign + "\r\n");
    CModuleDatabase database;
    database.folder = dir.path();
    ASSERT_TRUE(WriteScripts(database, context, database.FilePath("scripts.txt"), dir.path() / "module_scripts.py"));
    const std::string out = test::ReadFile(dir.path() / "module_scripts.py");
    ASSERT_GT(out.size(), kPreambleLength);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch, here
    // several megabytes.
    EXPECT_TRUE(out.substr(kPreambleLength) == "(\"first\",\r\n[\r\n" + c.expected +
                                                   "\r\n]),\r\n\r\n"
                                                   "(\"second\",\r\n[\r\n    (assign, reg1, 5),\r\n\r\n]),\r\n\r\n"
                                                   "\r\n]");
  }
}

}  // namespace
}  // namespace zce
