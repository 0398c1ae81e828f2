/*
 * Checks how party records travel from the numeric text of parties.txt to Python source. The first
 * tests call the helpers that turn one packed number into names joined by bars. The load tests
 * then read records in both modes, and the write tests compare the generated Python file byte for
 * byte. Loading keeps raw numbers, such as a direction in radians, and writing turns them into
 * names and degrees. The writer reads its records from the path it is given and looks up
 * referenced names in the database tables, so those tables are filled before the call.
 */
#include "files/entities/parties.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/assets/map_icons.h"
#include "files/code/menus.h"
#include "files/entities/factions.h"
#include "files/entities/party_templates.h"
#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/named_records.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

using test::Named;
using test::ReadFile;
using test::TempDir;

// Town 1: icon 3, flags 0x6400, goods 5, gold 10 (units of 20).
const char kParties[] =
    "partiesfile version 1\r\n3 3\r\n"
    " 1 0 0 p_main_party Main_Party 0 0 0 0 0 0 0 0 0 17.000000 52.500000 17.000000 52.500000 17.000000 52.500000 "
    "0.0 3 0 1 0 0 5 10 0 1 42 3 0 0 \r\n1.5707963\r\n"
    " 1 1 1 p_town_1 Town\"1 721983315262858243 2 1 4 72 0 4 1 0 -3.250000 8.000000 0 0 0 0 0.0 300 \r\n-0.5\r\n"
    " 1 2 2 town_2 Town_2 2055 9 9 9 0 0 16 7 0 0.0 0.0 0 0 0 0 0 0\r\n0.0\r\n";

TEST(PartyTexts, FlagsPersonalityAndBehavior) {
  // Bits 48 to 55 hold the goods and bits 56 to 63 the gold in units of 20, so 10 in the top byte
  // gives carries_gold(200). 0x6403 loses its low byte 3 and leaves 0x6400, which is three named
  // bits. A plain 0 must still give a valid term, hence "0".
  const std::pair<uint64_t, const char*> flags[] = {
      {0x6403, "pf_is_static|pf_label_large|pf_always_visible"},  // icon byte left out
      {(10ull << 56) | (5ull << 48), "carries_goods(5)|carries_gold(200)"},
      {0x100ull | (1ull << 56), "pf_disabled|carries_gold(20)"},
      {0x0, "0"},
      {0x8FF, "2048"},  // 0x800 has no row: a number
      {0x6000000, "pf_dont_attack_civilians|pf_civilian"},
  };
  for (const auto& [value, text] : flags) EXPECT_EQ(PartyFlagText(value), text) << std::hex << value;

  // aggressiveness_0 has value 0 and so matches every row here. 0x48 splits into 0x8 for courage_8
  // and 0x40 for aggressiveness_4. Bits no name covers follow as a decimal term: 0x89 less 0x80
  // and 0x8 leaves 1.
  const std::pair<uint32_t, const char*> personalities[] = {
      {0x48, "courage_8|aggressiveness_0|aggressiveness_4"},
      {0x0, "aggressiveness_0"},
      {0x89, "courage_8|aggressiveness_0|aggressiveness_8|1"},  // bit 0x1 has no name
      {0xFF, "courage_4|courage_8|aggressiveness_0|aggressiveness_1|aggressiveness_2|aggressiveness_4|"
             "aggressiveness_8|3"},  // first fit in table order, bits 0x3 left
  };
  for (const auto& [value, text] : personalities) EXPECT_EQ(PartyPersonalityText(value), text) << value;

  // ai_bhvr_hold has value 0 and precedes the other names, as in 3 = 1 + 2. It is dropped when
  // nothing else matches, so 16 comes out as the bare number.
  const std::pair<uint32_t, const char*> behaviors[] = {
      {0, "ai_bhvr_hold"},
      {4, "ai_bhvr_hold|ai_bhvr_track_party"},
      {3, "ai_bhvr_hold|ai_bhvr_travel_to_party|ai_bhvr_patrol_location"},
      {16, "16"},
  };
  for (const auto& [value, text] : behaviors) EXPECT_EQ(AiBehaviorText(value), text) << value;
}

// The compiler writes "%f" of 3.1415926 / 180 times the degrees; the
// shortest degrees giving the same text come back, never a truncated one.
TEST(PartyTexts, DirectionDegreesCompileToTheSameText) {
  // 120 degrees gives 2.0943951, printed as 2.094395. For -0.5 four decimals are needed: -28.648
  // would print as -0.500002, while -28.6479 prints as -0.500000. Negative zero keeps its sign
  // because "%f" prints it as -0.000000.
  const std::pair<double, const char*> cases[] = {
      {2.094395, "120"}, {1.5707963, "90"}, {-0.5, "-28.6479"}, {0.0, "0"}, {-0.0, "-0.0"}, {0.000001, "0.00006"},
  };
  for (const auto& [radians, text] : cases) EXPECT_EQ(DirectionDegreesText(radians), text) << radians;
}

TEST(LoadParties, FullRecords) {
  TempDir dir;
  auto parties = LoadParties(ConversionContext{}, dir.Write("parties.txt", kParties), LoadMode::kFull);
  ASSERT_TRUE(parties);
  ASSERT_EQ(parties->size(), 3u);
  const CModuleParty& main = (*parties)[0];
  EXPECT_EQ(main.id, "p_main_party");
  EXPECT_FLOAT_EQ(main.initial_x, 17.0f);
  EXPECT_FLOAT_EQ(main.initial_y, 52.5f);
  ASSERT_EQ(main.stacks.size(), 3u);
  // A stack takes four numbers, and the third is not checked here. The second group, 5 10 0 1,
  // gives troop 5, size 10 and flags 1.
  EXPECT_EQ(main.stacks[1].index, 5);
  EXPECT_EQ(main.stacks[1].stack_size, 10);
  EXPECT_EQ(main.stacks[1].stack_flags, 1);
  EXPECT_DOUBLE_EQ(main.direction, 1.5707963);  // radians as read
  const CModuleParty& town = (*parties)[1];
  // The quote stays raw in the record; the backslash appears when the file is written. Party
  // templates differ, since their names are already escaped on loading.
  EXPECT_EQ(town.name, "Town\"1");
  EXPECT_EQ(town.flags, 721983315262858243ull);
  EXPECT_EQ(town.menu, 2);
  EXPECT_EQ(town.party_template, 1);
  EXPECT_EQ(town.faction, 4);
  EXPECT_EQ(town.personality, 72u);
  EXPECT_EQ(town.ai_behavior, 4u);
  EXPECT_EQ(town.ai_target_party, 1);
  EXPECT_TRUE(town.stacks.empty());  // 300 stacks: none read, the next token is the direction
  EXPECT_DOUBLE_EQ(town.direction, -0.5);
}

TEST(LoadParties, ShortRecordsAndNamesOnly) {
  TempDir dir;
  // The first record uses one of the four declared but takes no index, so p_a becomes index 0. p_b
  // ends inside its second stack, and its missing numbers read as 0. p_c has its direction on the
  // first line, which shows that it is read as the next token wherever the line breaks.
  const std::string text =
      "partiesfile version 1\r\n4\r\n"
      " 1 0 0\r\n\r\n"  // ends before the id: no record
      " 1 1 1 p_a A\r\n\r\n"
      " 1 2 2 p_b B 0 0 0 0 0 0 0 0 0 1.0 2.0 0 0 0 0 0 2 7 4 0 0 8\r\n\r\n"
      " 1 3 3 p_c C 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1.0\r\n\r\n";
  auto parties = LoadParties(ConversionContext{}, dir.Write("parties.txt", text), LoadMode::kFull);
  ASSERT_TRUE(parties);
  ASSERT_EQ(parties->size(), 3u);
  EXPECT_EQ((*parties)[0].id, "p_a");
  EXPECT_EQ((*parties)[0].index, 0);
  EXPECT_EQ((*parties)[0].name, "A");
  EXPECT_EQ((*parties)[0].flags, 0u);
  // Two stacks declared, one and a troop present: the second keeps its troop.
  ASSERT_EQ((*parties)[1].stacks.size(), 2u);
  EXPECT_EQ((*parties)[1].stacks[0].stack_size, 4);
  EXPECT_EQ((*parties)[1].stacks[1].index, 8);
  EXPECT_DOUBLE_EQ((*parties)[1].direction, 0.0);
  EXPECT_DOUBLE_EQ((*parties)[2].direction, 1.0);  // stack count 0, then the direction

  // This mode must number the records as full loading does, or references by index would resolve
  // to the wrong names.
  auto names = LoadParties(ConversionContext{}, dir.Write("parties.txt", text), LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 3u);
  EXPECT_EQ((*names)[2].id, "p_c");
  EXPECT_EQ((*names)[2].index, 2);
  EXPECT_TRUE((*names)[2].name.empty());

  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadParties(ConversionContext{}, dir.path() / "none.txt", LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kCannotOpen);
}

TEST(WriteParties, ByteExact) {
  ConversionContext context;
  TempDir dir;
  dir.Write("parties.txt", kParties);
  CModuleDatabase database;
  database.folder = dir.path();
  // The tables are sparse on purpose: icon 7, menu 9, faction 9 and troop 42 are absent, which
  // exercises the fallbacks in the expected text.
  database.map_icons = Named<CModuleObject>({{0, "icon_player"}, {3, "icon_town"}});
  database.menus = Named<CModuleObject>({{2, "mnu_town"}});
  database.party_templates = Named<CModuleObject>({{1, "pt_village"}});
  database.factions = Named<CModuleObject>({{4, "fac_kingdom"}});
  database.parties = Named<CModuleObject>({{0, "p_main_party"}, {1, "p_town_1"}});
  database.troops = Named<CModuleObject>({{0, "trp_player"}, {5, "trp_guard"}});
  ASSERT_TRUE(WriteParties(database, context, database.FilePath("parties.txt"), dir.path() / "module_parties.py"));
  // Direction 1.5707963 becomes 90. Troop 42 has no name and is written as 0, while its size 3
  // stays. For town_2 the unknown menu and template become no_menu and pt_none, and the unknown
  // faction and target become 0. Its flags 2055 are 0x807, with neither bit 0x800 nor icon 7
  // named, so the number is kept whole. The id loses its p_ prefix where it has one.
  EXPECT_EQ(ReadFile(dir.path() / "module_parties.py"),
            std::string(kPartiesPreamble) +
                "(\"main_party\", \"Main_Party\", icon_player, no_menu, pt_none, 0, aggressiveness_0, ai_bhvr_hold, 0, "
                "(17.000000, 52.500000), [(trp_player, 1, 0),(trp_guard, 10, 1),(0, 3, 0)], 90),\r\n"
                "(\"town_1\", \"Town\\\"1\", pf_is_static|pf_label_large|pf_always_visible|carries_goods(5)|"
                "carries_gold(200)|icon_town, mnu_town, pt_village, fac_kingdom, "
                "courage_8|aggressiveness_0|aggressiveness_4, ai_bhvr_hold|ai_bhvr_track_party, p_town_1, "
                "(-3.250000, 8.000000), [], -28.6479),\r\n"
                "(\"town_2\", \"Town_2\", 2055, no_menu, pt_none, 0, aggressiveness_0, 16, 0, (0.000000, 0.000000), [], "
                "0),\r\n"
                "\r\n]");
}

TEST(WriteParties, ExtremePositionsStayWholePython) {
  ConversionContext context;
  TempDir dir;
  dir.Write("parties.txt",
            "partiesfile version 1\r\n2 2\r\n"
            " 1 0 0 p_far Far 0 0 0 0 0 0 0 0 0 3e38 -3e38 0 0 0 0 0.0 0 \r\n0.0\r\n"
            " 1 1 1 p_lost Lost 0 0 0 0 0 0 0 0 0 nan -inf 0 0 0 0 0.0 0 \r\n0.0\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteParties(database, context, database.FilePath("parties.txt"), dir.path() / "module_parties.py"));
  // Positions are written with six decimals and no exponent, so 3e38 shows the digits of the
  // nearest double. Python has no bare literals for nan and infinity, hence the float() calls.
  // With no map icons in the database, icon 0 gives plain 0 rather than a name.
  EXPECT_EQ(ReadFile(dir.path() / "module_parties.py"),
            std::string(kPartiesPreamble) +
                "(\"far\", \"Far\", 0, no_menu, pt_none, 0, aggressiveness_0, ai_bhvr_hold, 0, "
                "(300000000000000012135895401846682943488.000000, -300000000000000012135895401846682943488.000000), "
                "[], 0),\r\n"
                "(\"lost\", \"Lost\", 0, no_menu, pt_none, 0, aggressiveness_0, ai_bhvr_hold, 0, "
                "(float('nan'), float('-inf')), [], 0),\r\n"
                "\r\n]");
}

}  // namespace
}  // namespace zce
