/*
 * Checks triggers made of three intervals and two blocks, conditions and then consequences. They
 * are read as one run of tokens until the tokens end, so a declared count that is too high does no
 * harm and a cut record keeps what it had. The loading and main writing tests share kTriggers, and
 * one more test covers a block that fails to read.
 */
#include "files/code/triggers.h"

#include <gtest/gtest.h>

#include <string>

#include "model/database.h"
#include "model/context.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

// Bytes before the first entry of the written file; the entry comparisons start here.
constexpr size_t kPreambleLength = 1575;

// The count says 5; the third trigger stops after its delay interval.
constexpr std::string_view kTriggers =
    "triggersfile version 1\r\n"
    "5\r\n"
    "1.000000 0.000000 100000000.000000  0  0 \r\n"
    "-19.000000 0.500000 24.000000  1 31 2 72057594037927937 0  3 4 0 2133 2 72057594037927937 1 3 0 \r\n"
    "2.000000 0.000000\r\n";

TEST(LoadTriggers, TokenStream) {
  test::TempDir dir;
  auto triggers = LoadTriggers(ConversionContext{}, dir.Write("triggers.txt", kTriggers), LoadMode::kFull);
  ASSERT_TRUE(triggers);
  ASSERT_EQ(triggers->size(), 3u);
  const CModuleTrigger& first = (*triggers)[0];
  EXPECT_EQ(first.check_interval, 1.0f);
  EXPECT_EQ(first.rearm_interval, 100000000.0f);
  EXPECT_FALSE(first.conditions);
  EXPECT_FALSE(first.consequences);
  // After the three intervals, 1 opens the conditions with the single operation 31; the next 3
  // opens the consequences with operations 4, 2133 and 3. Each block has to stop at its count, or
  // the conditions would swallow the consequences.
  const CModuleTrigger& second = (*triggers)[1];
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(second.check_interval, -19.0f);
  EXPECT_EQ(second.delay_interval, 0.5f);
  EXPECT_EQ(second.rearm_interval, 24.0f);
  ASSERT_TRUE(second.conditions);
  EXPECT_EQ(second.conditions->size(), 1u);
  ASSERT_TRUE(second.consequences);
  EXPECT_EQ(second.consequences->size(), 3u);
  // Two tokens are enough for a record, and the missing third interval reads as 0. The fourth
  // trigger has no token at all, so the list ends at three.
  const CModuleTrigger& cut = (*triggers)[2];
  EXPECT_EQ(cut.check_interval, 2.0f);
  EXPECT_EQ(cut.rearm_interval, 0.0f);
  EXPECT_FALSE(cut.conditions);
}

// Blanks alone give no record, which is what lets a reader tell the end of the text from a trigger
// whose intervals are 0.
TEST(ReadTrigger, NoTokenGivesNone) {
  std::string text = "   ";
  TokenCursor cursor = TokenCursor::Borrow(text);
  EXPECT_FALSE(ReadTrigger(cursor, 0));
}

TEST(WriteTriggers, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("triggers.txt", kTriggers);
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteTriggers(database, context, database.FilePath("triggers.txt"), dir.path() / "module_triggers.py"));
  std::string out = test::ReadFile(dir.path() / "module_triggers.py");
  ASSERT_GT(out.size(), kPreambleLength);
  // Confirms that the offset falls right after the opening of the list, which is 16 bytes long.
  EXPECT_EQ(out.substr(kPreambleLength - 16, 16), "triggers = [\r\n\r\n");
  EXPECT_EQ(out.substr(kPreambleLength),
            "(1.000000, 0.000000, ti_once,\r\n[\r\n],\r\n[\r\n]),\r\n\r\n"
            "(ti_before_mission_start, 0.500000, 24.000000,\r\n[\r\n"
            "    (eq, reg1, 0),\r\n"
            "],\r\n[\r\n"
            "    (try_begin),\r\n"
            "        (assign, reg1, 1),\r\n"
            "    (try_end),\r\n"
            "]),\r\n\r\n"
            "(2.000000, 0.000000, 0.000000,\r\n[\r\n],\r\n[\r\n]),\r\n\r\n"
            "\r\n]");
}

TEST(WriteTriggers, FailedBlockIsACommentLine) {
  ConversionContext context;
  test::TempDir dir;
  // The conditions fail; the consequences read after them are empty.
  dir.Write("triggers.txt", "triggersfile version 1\r\n1\r\n0 0 0  1 2133 25 0  0 \r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteTriggers(database, context, database.FilePath("triggers.txt"), dir.path() / "module_triggers.py"));
  // The error line sits in the list of the block that failed, and the consequences print as an
  // empty list without repeating it.
  EXPECT_EQ(test::ReadFile(dir.path() / "module_triggers.py").substr(kPreambleLength),
            "(0.000000, 0.000000, 0.000000,\r\n[\r\n"
            "    # Error found on line 1: Invalid Operation - Wrong Number of Parameters\r\n"
            "],\r\n[\r\n]),\r\n\r\n"
            "\r\n]");
}

}  // namespace
}  // namespace zce
