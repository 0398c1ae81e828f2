/*
 * Checks quests from quests.txt to Python source: flag naming, loading in both modes, and the
 * written bytes. A quest is one line of id, name, flags and description, and a line may stop
 * early, leaving the rest empty or 0. The two modes split lines differently, so a badly formed
 * line can have an id in one and none in the other while the indexes still agree.
 */
#include "files/entities/quests.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

using test::ReadFile;
using test::TempDir;

const char kQuests[] =
    "questsfile version 1\r\n5\r\n"
    "qst_deliver_message Deliver_Message 0 Take_the_\"sealed\"_letter_to_{s13}. \r\n"
    "qst_hunt Hunt 3 {!}Hunt_down_the_wolves. extra\r\n"
    "\r\n"  // empty: skipped without an index
    " qst_lost Lost 2\r\n"
    "qst_bare\r\n";

TEST(QuestFlagText, TwoNamedBits) {
  // Named bits come first and the rest follows as decimal, so 7 is 1 + 2 with 4 left. Zero needs
  // its own text because no name matches it.
  const std::pair<int32_t, const char*> cases[] = {
      {3, "qf_show_progression|qf_random_quest"}, {2, "qf_random_quest"}, {1, "qf_show_progression"},
      {4, "4"},
      {7, "qf_show_progression|qf_random_quest|4"},
      {0, "0"},
  };
  for (const auto& [flags, text] : cases) EXPECT_EQ(QuestFlagText(flags), text) << flags;
}

TEST(LoadQuests, FullAndNamesOnly) {
  TempDir dir;
  auto path = dir.Write("quests.txt", kQuests);
  auto quests = LoadQuests(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(quests);
  ASSERT_EQ(quests->size(), 4u);
  // The description is a single token whose underscores stand for blanks, so the word "extra"
  // after the second quest's description is dropped.
  EXPECT_EQ((*quests)[0].description, "Take the \\\"sealed\\\" letter to {s13}.");
  EXPECT_EQ((*quests)[1].flags, 3);
  EXPECT_EQ((*quests)[2].id, "qst_lost");
  // The empty line before this quest took no index, hence 2 and not 3. The leading blank is
  // trimmed in full mode.
  EXPECT_EQ((*quests)[2].index, 2);
  EXPECT_TRUE((*quests)[3].name.empty());

  // Names only: no trimming, so a leading blank or no blank gives an empty id.
  auto names = LoadQuests(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 4u);
  EXPECT_EQ((*names)[0].id, "qst_deliver_message");
  EXPECT_TRUE((*names)[0].name.empty());
  EXPECT_TRUE((*names)[2].id.empty());
  EXPECT_TRUE((*names)[3].id.empty());
  // Records with an empty id still hold their place, so later indexes do not shift.
  EXPECT_EQ((*names)[3].index, 3);

  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadQuests(ConversionContext{}, dir.Write("quests.txt", "quest\r\n0\r\n"), LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kWrongHeader);
}

TEST(WriteQuests, ByteExact) {
  ConversionContext context;
  TempDir dir;
  dir.Write("quests.txt", kQuests);
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteQuests(database, context, database.FilePath("quests.txt"), dir.path() / "module_quests.py"));
  EXPECT_EQ(ReadFile(dir.path() / "module_quests.py"),
            std::string(kQuestsPreamble) +
                "(\"deliver_message\", \"Deliver Message\", 0, \"Take the \\\"sealed\\\" letter to {s13}.\"),\r\n"
                "(\"hunt\", \"Hunt\", qf_show_progression|qf_random_quest, \"{!}Hunt down the wolves.\"),\r\n"
                "(\"lost\", \"Lost\", qf_random_quest, \"\"),\r\n"
                "(\"bare\", \"\", 0, \"\"),\r\n"
                "\r\n]");
  // A count of 0 wins over the line that follows it, and the result is still a complete list with
  // its closing bracket.
  dir.Write("quests.txt", "questsfile version 1\r\n0\r\nqst_a A 0 a\r\n");
  ASSERT_TRUE(WriteQuests(database, context, database.FilePath("quests.txt"), dir.path() / "module_quests.py"));
  EXPECT_EQ(ReadFile(dir.path() / "module_quests.py"), std::string(kQuestsPreamble) + "\r\n]");
  std::filesystem::remove(dir.path() / "quests.txt");
  // When the source cannot be opened, the call returns false and must not leave an output file
  // behind.
  EXPECT_FALSE(WriteQuests(database, context, database.FilePath("quests.txt"), dir.path() / "other.py"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "other.py"));
}

}  // namespace
}  // namespace zce
