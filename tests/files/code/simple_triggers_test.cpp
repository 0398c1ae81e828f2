/*
 * Checks triggers made of one interval and one block: reading them from their own list, reading
 * them out of the middle of another record's tokens, and printing them as Python entries.
 * IntervalText turns special interval values into names and the rest into decimals, and its
 * results appear again at the head of the written entries. The list tests share kSimpleTriggers.
 * These records have no id, so a trigger is known by its position alone.
 */
#include "files/code/simple_triggers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/database.h"
#include "model/context.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

// Offset in bytes of the first entry in the written file; it has to follow a change to the fixed
// text before it.
constexpr size_t kPreambleLength = 880;

// An event with no block; interval 0 with count 0; a count of 2 over three
// operations; a block that fails; one that fails after a good operation;
// ti_once.
constexpr std::string_view kSimpleTriggers =
    "simple_triggers_file version 1\r\n"
    "6\r\n"
    "-6.000000  0 \r\n"
    "0 0\r\n"
    "24.000000  2 2133 2 72057594037927937 1 2133 2 72057594037927938 2 2133 2 72057594037927939 3 \r\n"
    "0.500000  1 2133 25 1 \r\n"
    "2.000000  2 2133 2 72057594037927937 1 2133 25 1 \r\n"
    "100000000.000000  1 2133 2 72057594037927937 0 \r\n";

// A name is given on an exact match of the double. Narrowed to float, -5.0000001 would round to -5
// and wrongly gain a name, and 79.7 would print as 79.699997. Infinities and NaN are wrapped in a
// float call because Python has no literals for them, and the sign of a NaN is dropped.
TEST(IntervalText, Cases) {
  struct Case {
    double interval;
    const char* text;
  } cases[] = {
      {-40.0f, "ti_on_scene_prop_init"},  // first of two names
      {-5.0f, "ti_simulate_battle"},
      {-71.0f, "ti_on_order_issued"},
      {100000000.0f, "ti_once"},
      {100000.0f, "100000.000000"},
      {100001.0f, "100001.000000"},
      {0.0f, "0.000000"},
      {0.1f, "0.100000"},
      {0.5f, "0.500000"},
      {24.0f, "24.000000"},
      {-3.0f, "-3.000000"},  // no name
      {79.7, "79.700000"},   // the value as read, not narrowed
      {-5.0000001, "-5.000000"},  // close to a name is not the name
      {-std::numeric_limits<float>::infinity(), "float('-inf')"},
      {std::numeric_limits<float>::infinity(), "float('inf')"},
      {std::numeric_limits<float>::quiet_NaN(), "float('nan')"},
      {-std::numeric_limits<float>::quiet_NaN(), "float('nan')"},
  };
  for (const Case& c : cases) EXPECT_EQ(IntervalText(c.interval), c.text) << c.interval;
}

TEST(LoadSimpleTriggers, Lines) {
  test::TempDir dir;
  auto triggers =
      LoadSimpleTriggers(ConversionContext{}, dir.Write("simple_triggers.txt", kSimpleTriggers), LoadMode::kFull);
  ASSERT_TRUE(triggers);
  ASSERT_EQ(triggers->size(), 6u);
  struct Expect {
    float interval;
    int operations;  // -1: no block
  } expected[] = {{-6.0f, -1}, {0.0f, -1}, {24.0f, 3}, {0.5f, -1}, {2.0f, -1}, {100000000.0f, 1}};
  for (size_t i = 0; i < 6; ++i) {
    const CModuleSimpleTrigger& trigger = (*triggers)[i];
    EXPECT_EQ(trigger.index, static_cast<int32_t>(i));
    EXPECT_TRUE(trigger.id.empty());
    EXPECT_EQ(trigger.interval, expected[i].interval) << i;
    // The third trigger declares 2 operations but yields 3, since in this list the tokens on the
    // line decide and not the count. The fifth loses its whole block, including the good first
    // operation.
    EXPECT_EQ(trigger.block ? static_cast<int>(trigger.block->size()) : -1, expected[i].operations) << i;
  }
  // Counted in operations from 1, so the trigger with one good operation before the bad one
  // reports 2. The trigger with a count of 0 has no block either, but its error line stays 0.
  EXPECT_EQ((*triggers)[3].block.error.line, 1);
  EXPECT_EQ((*triggers)[4].block.error.line, 2);
  EXPECT_EQ((*triggers)[1].block.error.line, 0);
}

TEST(LoadSimpleTriggers, NoList) {
  test::TempDir dir;
  EXPECT_FALSE(LoadSimpleTriggers(ConversionContext{}, dir.path() / "simple_triggers.txt", LoadMode::kFull));
  EXPECT_FALSE(LoadSimpleTriggers(ConversionContext{},
                                  dir.Write("simple_triggers.txt", "simple_trigger_file version 1\r\n0\r\n"),
                                  LoadMode::kFull));
  EXPECT_FALSE(LoadSimpleTriggers(
      ConversionContext{}, dir.Write("simple_triggers.txt", "simple_triggers_file version 1\r\n"), LoadMode::kFull));
  auto empty =
      LoadSimpleTriggers(ConversionContext{},
                         dir.Write("simple_triggers.txt", "simple_triggers_file version 1\r\n0\r\n"), LoadMode::kFull);
  // A declared count of 0 is a valid, empty list, unlike the header without a count above, which
  // gives no list at all.
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), 0u);
}

// The three reads share one cursor and depend on their order. Here the count of 1 does bound the
// block: it must stop after one operation so that -40, the next token of the owner, is left for
// the second read.
TEST(ReadEmbeddedSimpleTrigger, FromOwnerCursor) {
  std::string text = "0.5 1 2133 2 72057594037927937 5 -40";
  TokenCursor cursor = TokenCursor::Borrow(text);
  auto first = ReadEmbeddedSimpleTrigger(cursor, 0);
  EXPECT_EQ(first->interval, 0.5f);
  ASSERT_TRUE(first->block);
  EXPECT_EQ(first->block->size(), 1u);
  // The interval is the owner's last token: no block.
  auto second = ReadEmbeddedSimpleTrigger(cursor, 1);
  EXPECT_EQ(second->index, 1);
  EXPECT_EQ(second->interval, -40.0f);
  EXPECT_FALSE(second->block);
  // With no tokens left a record still comes back, with interval 0 and no block, so the result
  // cannot be used to detect the end of the text.
  auto none_left = ReadEmbeddedSimpleTrigger(cursor, 2);
  EXPECT_EQ(none_left->interval, 0.0f);
  EXPECT_FALSE(none_left->block);
}

TEST(WriteSimpleTriggers, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("simple_triggers.txt", kSimpleTriggers);
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteSimpleTriggers(database, context, database.FilePath("simple_triggers.txt"), dir.path() / "module_simple_triggers.py"));
  std::string out = test::ReadFile(dir.path() / "module_simple_triggers.py");
  ASSERT_GT(out.size(), kPreambleLength);
  // Ties the offset to the text it stands for: the 23 bytes before it must be the opening of the
  // list. If the fixed text changes length, this fails next to the entry comparison and points to
  // the constant.
  EXPECT_EQ(out.substr(kPreambleLength - 23, 23), "simple_triggers = [\r\n\r\n");
  EXPECT_EQ(out.substr(kPreambleLength),
            "(ti_on_party_encounter,\r\n[\r\n\r\n]),\r\n\r\n"
            "(0.000000,\r\n[\r\n\r\n]),\r\n\r\n"
            "(24.000000,\r\n[\r\n"
            "    (assign, reg1, 1),\r\n"
            "    (assign, reg2, 2),\r\n"
            "    (assign, reg3, 3),\r\n"
            "\r\n]),\r\n\r\n"
            "(0.500000,\r\n[\r\n"
            "    # Error found on line 1: Invalid Operation - Wrong Number of Parameters\r\n"
            "\r\n]),\r\n\r\n"
            "(2.000000,\r\n[\r\n"
            "    # Error found on line 2: Invalid Operation - Wrong Number of Parameters\r\n"
            "\r\n]),\r\n\r\n"
            "(ti_once,\r\n[\r\n    (assign, reg1, 0),\r\n\r\n]),\r\n\r\n"
            "\r\n]");
}

}  // namespace
}  // namespace zce
