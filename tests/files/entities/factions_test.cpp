/*
 * Checks how factions are read from their text list and printed as Python entries, together with
 * the text form of their flags. A faction takes two lines, its own fields and then one relation
 * per faction, matched by position. The number at a faction's own position becomes its coherence,
 * and the writer prints the others as pairs of name and value. kFactions declares one faction too
 * many on purpose: loading keeps the three it finds, while the writing test first corrects the
 * count.
 */
#include "files/entities/factions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

using test::ReadFile;
using test::TempDir;

// Four factions declared, three present; commoners names the missing fourth.
const char kFactions[] =
    "factionsfile version 1\r\n4\r\n"
    "fac_commoners Commoners 0 11184810 \r\n 0.100000 -0.600000 0.000000 0.700000 \r\n"
    "0 fac_outlaws Out\"laws 23041 255 \r\n -0.600000 0.500000 0.250000 0.000000 \r\n"
    "fac_lone Lone\\\r\n\r\n";

// The second byte holds the rating as 100 minus its value: 0x5a is 90 and gives 10, 0xc8 is 200
// and gives -100. A zero byte means no rating rather than 100. Bits without a name are printed
// together as one decimal, so 0x10002 gives 65538.
TEST(FactionFlagText, HideLabelAndRating) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0x5a01, "ff_always_hide_label|max_player_rating(10)"},
      {0x5a00, "max_player_rating(10)"},
      {0xc800, "max_player_rating(-100)"},
      {0x1, "ff_always_hide_label"},
      {0x2, "2"},
      {0x10002, "65538"},
      {0x5a03, "ff_always_hide_label|max_player_rating(10)|2"},
  };
  for (const auto& [flags, text] : cases) EXPECT_EQ(FactionFlagText(flags), text) << std::hex << flags;
}

TEST(LoadFactions, FullRecords) {
  TempDir dir;
  LoadFailure failure;
  auto factions = test::Take(LoadFactions(ConversionContext{}, dir.Write("factions.txt", kFactions), LoadMode::kFull), failure);
  ASSERT_TRUE(factions);
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kTruncated);  // kept, and reported
  ASSERT_EQ(factions->size(), 3u);
  const CModuleFaction& outlaws = (*factions)[1];
  EXPECT_EQ(outlaws.id, "fac_outlaws");  // the leading number is skipped
  EXPECT_EQ(outlaws.index, 1);
  EXPECT_EQ(outlaws.name, "Out\"laws");  // kept as read
  EXPECT_EQ(outlaws.flags, 23041u);
  EXPECT_EQ(outlaws.color, 255u);
  EXPECT_EQ(outlaws.relations, (std::vector<double>{-0.6, 0.5, 0.25, 0.0}));
  // Taken from the relations by the faction's own index: outlaws is at 1, and its second number is
  // 0.5.
  EXPECT_FLOAT_EQ(outlaws.coherence, 0.5f);
  EXPECT_FLOAT_EQ((*factions)[0].coherence, 0.1f);
  const CModuleFaction& lone = (*factions)[2];
  EXPECT_EQ(lone.name, "Lone\\");
  // An absent color reads as this grey, not as 0. A color of 0 written in the text is kept as 0.
  EXPECT_EQ(lone.color, 0xAAAAAAu);  // no color token
  EXPECT_TRUE(lone.relations.empty());
}

TEST(LoadFactions, NamesOnlyAndMissingIds) {
  TempDir dir;
  auto factions = LoadFactions(ConversionContext{},
                               dir.Write("factions.txt",
                                         "factionsfile version 1\r\n3\r\n"
                                         "0 fac_a A 0 0\r\n 1.0 \r\n"
                                         "7\r\n\r\n"  // a number only: no id, no record
                                         "fac_b B 0 0\r\n 1.0 \r\n"),
                               LoadMode::kNamesOnly);
  ASSERT_TRUE(factions);
  ASSERT_EQ(factions->size(), 2u);
  EXPECT_EQ((*factions)[0].id, "fac_a");
  EXPECT_EQ((*factions)[1].id, "fac_b");
  // The entry without an id takes up no index, so fac_b moves up to 1 although it is third in the
  // text. Its relation line is still consumed with it; otherwise the reading of fac_b would start
  // one line too early.
  EXPECT_EQ((*factions)[1].index, 1);
  EXPECT_TRUE((*factions)[1].name.empty());
  EXPECT_TRUE((*factions)[1].relations.empty());

  LoadFailure failure;
  EXPECT_FALSE(
      test::Take(LoadFactions(ConversionContext{}, dir.Write("factions.txt", "faction\r\n0\r\n"), LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kWrongHeader);
}

TEST(WriteFactions, ByteExact) {
  ConversionContext context;
  TempDir dir;
  // The writer takes only a file that holds all it declares.
  std::string whole = kFactions;
  // The line breaks are part of the search so that it finds the count standing alone on its line,
  // not a digit inside a number.
  whole.replace(whole.find("\r\n4\r\n"), 5, "\r\n3\r\n");
  dir.Write("factions.txt", whole);
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteFactions(database, context, database.FilePath("factions.txt"), dir.path() / "module_factions.py"));
  // Zero relations are left out, and so is the 0.7 of commoners, which belongs to a fourth faction
  // that does not exist. Quotes and backslashes, kept as read on loading, are escaped here. The
  // color is padded to six hex digits, so 255 becomes 0x0000FF.
  EXPECT_EQ(ReadFile(dir.path() / "module_factions.py"),
            std::string(kFactionsPreamble) +
                "(\"commoners\", \"Commoners\", 0, 0.100000, [(\"outlaws\", -0.600000)], [], 0xAAAAAA),\r\n"
                "(\"outlaws\", \"Out\\\"laws\", ff_always_hide_label|max_player_rating(10), 0.500000, "
                "[(\"commoners\", -0.600000), (\"lone\", 0.250000)], [], 0x0000FF),\r\n"
                "(\"lone\", \"Lone\\\\\", 0, 0.000000, [], [], 0xAAAAAA),\r\n"
                "\r\n]");
}

// A relation of -0.0 keeps its sign; 0.0 is the compiler's default and is left out.
TEST(WriteFactions, InfiniteAndNegativeZeroRelationsStayPython) {
  ConversionContext context;
  TempDir dir;
  dir.Write("factions.txt",
            "factionsfile version 1\r\n2\r\nfac_a A 0 0 \r\n inf -1e400 \r\nfac_b B 0 0 \r\n -0.000000 0 \r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteFactions(database, context, database.FilePath("factions.txt"), dir.path() / "module_factions.py"));
  // The value -1e400 is too large for a double and becomes minus infinity. As in the coherence of
  // the first faction, infinities are printed as float calls, since a bare inf would be an unknown
  // name in Python. The second faction's coherence is 0 and is still printed, because leaving out
  // zeros applies to the relation pairs alone.
  EXPECT_EQ(ReadFile(dir.path() / "module_factions.py"),
            std::string(kFactionsPreamble) +
                "(\"a\", \"A\", 0, float('inf'), [(\"b\", float('-inf'))], [], 0x000000),\r\n"
                "(\"b\", \"B\", 0, 0.000000, [(\"a\", -0.000000)], [], 0x000000),\r\n"
                "\r\n]");
}

}  // namespace
}  // namespace zce
