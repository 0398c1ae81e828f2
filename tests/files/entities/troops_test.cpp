/*
 * Checks troops from troops.txt to Python source. A record spans several lines: names, flags and
 * references, then 64 inventory pairs, attributes with the level, weapon proficiencies, packed
 * skills and face words. The load tests cover complete, cut off and names-only records. The writer
 * tests share a fixture that stores the given text as troops.txt, runs the writer and returns its
 * output, with referenced names coming from sparse database tables. The last test ties the Python
 * preamble to the skill table, since written entries use words that the preamble must define.
 */
#include "files/entities/troops.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "codec/vocabulary.h"
#include "files/assets/scenes.h"
#include "files/entities/factions.h"
#include "files/entities/items.h"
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

// 64 inventory pairs: the given item indexes first, then empty slots.
std::string Slots(std::vector<int> items) {
  std::string text = " ";
  for (int slot = 0; slot < kTroopInventorySlots; ++slot) {
    text += ' ';
    text += std::to_string(slot < static_cast<int>(items.size()) ? items[static_cast<size_t>(slot)] : -1);
    text += " 0";
  }
  return text + " \r\n";
}

// The first line ends with flags 17, scene 131077, a reserved 0, faction 3 and upgrades 1 and 9.
// Scene 131077 is 0x20005, scene 5 with entry point 2. The six skill words pack eight skills each:
// 33 is 0x21, giving 1 and 2 for the first two skills, and 243 is 0xF3 in the sixth word, giving 3
// and 15 for skills 40 and 41. The inventory has a gap and an unknown item 99 for the writer to
// deal with.
const std::string kPlayerRecord = "trp_player Player_One Play\"ers pic_hero 17 131077 0 3 1 9\r\n" +
                                  Slots({2, -1, 7, 99}) +
                                  "  4 5 6 7 3\r\n"
                                  " 10 20 30 40 50 60 70\r\n"
                                  "33 0 0 0 0 243 \r\n"
                                  "  1 2 3 4 0 0 0 -1 \r\n";

// The full list of 42 skills in skill order, as the writer prints them for a troop that has none.
// Zero levels are written out too, so the order and number here must follow the skill table.
const char kZeroSkills[] =
    "trade(0)|leadership(0)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|"
    "persuasion(0)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|"
    "pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|"
    "looting(0)|horse_archery(0)|riding(0)|athletics(0)|shield(0)|weapon_master(0)|reserved_9(0)|reserved_10(0)|"
    "reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(0)|ironflesh(0)|"
    "reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(0)";

TEST(TroopFlagText, GenderThenNamedFlagsElseDecimal) {
  // The low digit is a kind rather than separate bits, so 3 is not female plus undead; having no
  // name, it is written as 0x3. An unnamed bit elsewhere makes the whole value decimal, which is
  // why 0x40000010 loses tf_hero as well.
  const std::pair<uint32_t, const char*> cases[] = {
      {0x0, "tf_male"},
      {0x11, "tf_female|tf_hero"},
      {0x2, "tf_undead"},
      {0x13, "0x3|tf_hero"},
      {0x40000010, "1073741840"},  // 0x40000000 has no name
      {0x10000810, "tf_male|tf_hero|tf_unmoveable_in_party_window|tf_double_space"},
      {0x38000, "tf_male|tf_randomize_face|tf_with_outline|tf_scrollable_style_2"},
      {0x7F00000, "tf_male|tf_guarantee_boots|tf_guarantee_armor|tf_guarantee_helmet|tf_guarantee_gloves|"
                  "tf_guarantee_horse|tf_guarantee_shield|tf_guarantee_ranged"},
  };
  for (const auto& [flags, text] : cases) EXPECT_EQ(TroopFlagText(flags), text) << std::hex << flags;
}

TEST(LoadTroops, FullRecordFields) {
  TempDir dir;
  auto troops =
      LoadTroops(ConversionContext{},
                 dir.Write("troops.txt", "troopsfile version 2\r\n1 \r\n" + kPlayerRecord + "\r\n"), LoadMode::kFull);
  ASSERT_TRUE(troops);
  ASSERT_EQ(troops->size(), 1u);
  const CModuleTroop& t = (*troops)[0];
  EXPECT_EQ(t.id, "trp_player");
  EXPECT_EQ(t.name, "Player One");
  EXPECT_EQ(t.plural_name, "Play\\\"ers");
  EXPECT_EQ(t.image, "pic_hero");
  EXPECT_EQ(t.flags, 17u);
  // The record keeps the scene number packed; splitting it into scene and entry point is left to
  // the writer.
  EXPECT_EQ(t.scene, 0x20005u);
  EXPECT_EQ(t.faction, 3);
  EXPECT_EQ(t.upgrade_troop_1, 1);
  EXPECT_EQ(t.upgrade_troop_2, 9);
  ASSERT_EQ(t.inventory.size(), 64u);
  // Empty slots stay in the loaded list, so the third slot is still at position 2 and the size is
  // 64. The writer is what leaves them out.
  EXPECT_EQ(t.inventory[2], 7);
  EXPECT_EQ(t.inventory[63], -1);
  EXPECT_EQ(t.charisma, 7);
  EXPECT_EQ(t.level, 3);
  EXPECT_EQ(t.proficiencies[6], 70);
  EXPECT_EQ(t.skills[0], 1u);
  EXPECT_EQ(t.skills[1], 2u);
  EXPECT_EQ(t.skills[2], 0u);
  // Skill 40 is the lowest digit of the sixth word, as 40 = 5 * 8, and 41 is the digit above it.
  EXPECT_EQ(t.skills[40], 3u);
  EXPECT_EQ(t.skills[41], 15u);
  // Four words of sixteen hexadecimal digits make one face code, with the first word the most
  // significant. In the second code the word -1 becomes sixteen F digits in the lowest place.
  EXPECT_EQ(t.face_code_1.digit_count(), 64);
  EXPECT_EQ(t.face_code_1.ToText(16),
            "0x0000000000000001000000000000000200000000000000030000000000000004");
  EXPECT_EQ(t.face_code_2.ToText(16),
            "0x000000000000000000000000000000000000000000000000FFFFFFFFFFFFFFFF");
}

TEST(LoadTroops, ShortRecordsKeepWhatWasRead) {
  TempDir dir;
  auto troops = LoadTroops(ConversionContext{},
                           dir.Write("troops.txt",
                                     "troopsfile version 2\r\n3\r\n"
                                     "trp_bare\r\n\r\n"
                                     "trp_half Half Halves img 0 0 0 0 0 0\r\n  -1 0 2\r\n\r\n"
                                     "trp_faces A B c 0 0 0 0 0 0\r\n" +
                                         Slots({}) + "1 1 1 1 1\r\n1 1 1 1 1 1 1\r\n0 0 0 0 0 0\r\n 5 6 \r\n"),
                           LoadMode::kFull);
  ASSERT_TRUE(troops);
  ASSERT_EQ(troops->size(), 3u);
  const CModuleTroop& bare = (*troops)[0];
  EXPECT_EQ(bare.id, "trp_bare");
  EXPECT_TRUE(bare.name.empty());
  EXPECT_TRUE(bare.inventory.empty());
  // A code without any words has no digits and prints as plain 0, not as a row of padded zeros.
  EXPECT_EQ(bare.face_code_1.digit_count(), 0);
  EXPECT_EQ(bare.face_code_2.ToText(16), "0");
  // The line holds the pair -1 0 and then a lone 2. An item whose second number is missing is
  // still kept.
  EXPECT_EQ((*troops)[1].inventory, (std::vector<int32_t>{-1, 2}));
  EXPECT_EQ((*troops)[1].strength, 0);
  // Two face words: sixteen digits each, the second code has none.
  EXPECT_EQ((*troops)[2].face_code_1.ToText(16), "0x00000000000000050000000000000006");
  EXPECT_EQ((*troops)[2].face_code_2.digit_count(), 0);
}

TEST(LoadTroops, NamesOnlyDropsRecordsWithoutBlank) {
  TempDir dir;
  auto troops = LoadTroops(ConversionContext{},
                           dir.Write("troops.txt",
                                     "troopsfile version 2\r\n4\r\n"
                                     "trp_a A A 0 0 0 0 0 0 0\r\n\r\n"
                                     "trp_lonely\r\n\r\n"
                                     "  trp_b B B 0\r\n\r\n"
                                     "trp_c C C 0\r\n\r\n"
                                     "trp_d D D 0\r\n\r\n"),
                           LoadMode::kNamesOnly);
  ASSERT_TRUE(troops);
  // A line without a blank gives no record in this mode, so the count of 4 ends at trp_c and trp_d
  // is not reached. Indexes stay dense: trp_b gets 1, and its leading blanks are trimmed.
  ASSERT_EQ(troops->size(), 3u);  // trp_lonely uses up one unit of the count
  EXPECT_EQ((*troops)[0].id, "trp_a");
  EXPECT_EQ((*troops)[1].id, "trp_b");
  EXPECT_EQ((*troops)[1].index, 1);
  EXPECT_EQ((*troops)[2].id, "trp_c");
  EXPECT_TRUE((*troops)[2].name.empty());
}

TEST(LoadTroops, NoListWithoutFileOrHeader) {
  TempDir dir;
  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadTroops(ConversionContext{}, dir.path() / "troops.txt", LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kCannotOpen);
  EXPECT_FALSE(
      test::Take(LoadTroops(ConversionContext{}, dir.Write("troops.txt", "troopfile\r\n0\r\n"), LoadMode::kNamesOnly), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kWrongHeader);
}

// GoogleTest builds a new fixture for each test, so every test has its own directory and may
// replace tables without affecting the others. The troops table here serves to name upgrade
// targets; the entries themselves come from the text passed to Write.
class WriteTroopsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database_.folder = dir_.path();
    database_.scenes = Named<CModuleObject>({{5, "scn_keep"}});
    database_.factions = Named<CModuleObject>({{0, "fac_none"}, {3, "fac_guards"}});
    database_.items = Named<CModuleItem>({{2, "itm_sword"}, {7, "itm_shield"}});
    database_.troops = Named<CModuleObject>({{0, "trp_player"}, {1, "trp_guard"}});
  }
  // Each call overwrites the same two files. The check on the writer does not stop the test, so
  // after a failed call in a test that calls Write repeatedly, the text returned may be that of
  // the previous call.
  std::string Write(const std::string& text) {
    dir_.Write("troops.txt", text);
    ConversionContext context;
    EXPECT_TRUE(WriteTroops(database_, context, database_.FilePath("troops.txt"), dir_.path() / "module_troops.py"));
    return ReadFile(dir_.path() / "module_troops.py");
  }
  TempDir dir_;
  CModuleDatabase database_;
};

TEST_F(WriteTroopsTest, ByteExact) {
  std::string expected(kTroopsPreamble);
  // The empty slot vanishes from the inventory and unknown item 99 stays a number, while upgrade
  // 9, which is also unknown, becomes 0. The picture name, fourth in the source, moves to the last
  // line. The second troop has nothing but an id, so every field shows its default; its faction is
  // 0 although the table names index 0.
  expected +=
      "[\"player\", \"Player One\", \"Play\\\"ers\", tf_female|tf_hero, scn_keep|entry(2), reserved, fac_guards, \r\n"
      "    [itm_sword, itm_shield, 99], \r\n"
      "    strength(4)|agility(5)|intelligence(6)|charisma(7)|level(3),\r\n"
      "    wp_one_handed(10)|wp_two_handed(20)|wp_polearm(30)|wp_archery(40)|wp_crossbow(50)|wp_throwing(60)|"
      "wp_firearm(70),\r\n"
      "    trade(1)|leadership(2)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|"
      "persuasion(0)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|"
      "pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|"
      "looting(0)|horse_archery(0)|riding(0)|athletics(0)|shield(0)|weapon_master(0)|reserved_9(0)|reserved_10(0)|"
      "reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(0)|ironflesh(0)|"
      "reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(3)|reserved_18(15),\r\n"
      "    0x0000000000000001000000000000000200000000000000030000000000000004, "
      "0x000000000000000000000000000000000000000000000000FFFFFFFFFFFFFFFF,\r\n"
      "    \"pic_hero\", trp_guard, 0\r\n"
      "],\r\n"
      "[\"bare\", \"\", \"\", tf_male, no_scene, reserved, 0, \r\n"
      "    [], \r\n"
      "    strength(0)|agility(0)|intelligence(0)|charisma(0)|level(0),\r\n"
      "    wp_one_handed(0)|wp_two_handed(0)|wp_polearm(0)|wp_archery(0)|wp_crossbow(0)|wp_throwing(0)|"
      "wp_firearm(0),\r\n"
      "    " +
      std::string(kZeroSkills) +
      ",\r\n"
      "    0, 0,\r\n"
      "    \"\", 0, 0\r\n"
      "],\r\n"
      "\r\n]";
  EXPECT_EQ(Write("troopsfile version 2\r\n2\r\n" + kPlayerRecord + "\r\ntrp_bare\r\n"), expected);
}

TEST_F(WriteTroopsTest, ReferencesThatResolveToNothing) {
  // Scene index 0 with an entry point, faction and upgrade 0, a face word
  // missing; only the leading trp_ of the id goes.
  std::string out = Write("troopsfile version 2\r\n1\r\ntrp_old_trp_guard G G img 16 131072 0 0 0 0\r\n" +
                          Slots({-1, -1, 2}) + "0 0 0 0 0\r\n0 0 0 0 0 0 0\r\n0 0 0 0 0 0\r\n 1 2 3 \r\n");
  // This view points into out, so it must not be used after out is assigned again below.
  std::string_view entry = std::string_view(out).substr(kTroopsPreamble.size());
  EXPECT_TRUE(entry.starts_with("[\"old_trp_guard\", \"G\", \"G\", tf_male|tf_hero, no_scene|entry(2), reserved, 0, \r\n"
                                "    [itm_sword], \r\n"))
      << entry.substr(0, 120);
  EXPECT_NE(entry.find(",\r\n    0x000000000000000100000000000000020000000000000003, 0,\r\n    \"img\", 0, 0\r\n],\r\n"),
            std::string_view::npos);
  // A scene index absent from the database.
  out = Write("troopsfile version 2\r\n1\r\ntrp_x X X img 0 131078 0 0 0 0\r\n");
  EXPECT_NE(out.find("tf_male, 6|entry(2), reserved, 0, "), std::string::npos);
  // 16777216 is 0x1000000, a bit above the entry point byte. It is kept as a plain number so that
  // no part of the value is lost.
  out = Write("troopsfile version 2\r\n1\r\ntrp_x X X img 0 16777216 0 0 0 0\r\n");
  EXPECT_NE(out.find("tf_male, no_scene|16777216, reserved, 0, "), std::string::npos);
}

// The file holds an item's modifier index shifted into the top byte.
TEST_F(WriteTroopsTest, InventoryKeepsItemModifiers) {
  // 637534208 is 38 * 16777216, so the first item has modifier 38, and 16777216 itself gives
  // modifier 1 for item 99.
  std::string slots = "  2 637534208 7 0 99 16777216";
  // The three pairs above fill slots 0 to 2, so the loop starts at 3 to bring the line to the full
  // slot count; the attributes follow straight after it.
  for (int slot = 3; slot < kTroopInventorySlots; ++slot) slots += " -1 0";
  std::string out = Write("troopsfile version 2\r\n1\r\ntrp_x X X img 0 0 0 0 0 0\r\n" + slots +
                          "\r\n0 0 0 0 0\r\n0 0 0 0 0 0 0\r\n0 0 0 0 0 0\r\n 1 2 3 4 5 6 7 8\r\n");
  // An item becomes a pair in brackets when its modifier is not 0. Item 7 has modifier 0 and stays
  // a bare name.
  EXPECT_NE(out.find("\r\n    [[itm_sword, 38], itm_shield, [99, 1]], \r\n"), std::string::npos)
      << out.substr(kTroopsPreamble.size(), 200);
}

// Bare references are Python names from the ID files, which the module
// system writes in lower case; the troop's own id is printed as stored.
TEST_F(WriteTroopsTest, ReferencesAsTheIdFilesSpellThem) {
  database_.items = Named<CModuleItem>({{2, "itm_Big_Sword"}});
  database_.troops = Named<CModuleObject>({{1, "trp_Old_Merchant"}});
  database_.factions = Named<CModuleObject>({{3, "fac_Guards"}});
  database_.scenes = Named<CModuleObject>({{5, "scn_Keep"}});
  std::string out = Write("troopsfile version 2\r\n1\r\ntrp_Town_Guard G G img 0 5 0 3 1 0\r\n" + Slots({2}) +
                          "0 0 0 0 0\r\n0 0 0 0 0 0 0\r\n0 0 0 0 0 0\r\n 1 2 3 4 5 6 7 8\r\n");
  // Scene 5 without an entry point is still written with entry(0). The troop's own id keeps its
  // capitals because it is a quoted string, while the names around it are lower case.
  std::string_view entry = std::string_view(out).substr(kTroopsPreamble.size());
  EXPECT_TRUE(entry.starts_with("[\"Town_Guard\", \"G\", \"G\", tf_male, scn_keep|entry(0), reserved, fac_guards, \r\n"
                                "    [itm_big_sword], \r\n"))
      << entry.substr(0, 120);
  EXPECT_NE(entry.find("\"img\", trp_old_merchant, 0\r\n"), std::string_view::npos) << entry;
}

// The preamble defines every attribute and skill word the entries use.
TEST(TroopsPreamble, DefinesTheWordsItUses) {
  for (const char* definition : {"strength = _troop_field(0, 0xFF)", "agility = _troop_field(8, 0xFF)",
                                  "intelligence = _troop_field(16, 0xFF)", "charisma = _troop_field(24, 0xFF)"}) {
    EXPECT_NE(kTroopsPreamble.find(definition), std::string_view::npos) << definition;
  }
  // The skill names in skill order: name n is packed at bit 4n.
  const size_t list = kTroopsPreamble.find("_skill_names = [");
  ASSERT_NE(list, std::string_view::npos);
  // Each search starts where the last name was found, so a name out of order is not found and the
  // test fails.
  size_t at = list;
  for (std::string_view skill : SkillNameTable()) {
    skill.remove_prefix(4);  // skl_
    // The quotes are part of the search, so that "reserved_1" cannot match inside "reserved_10".
    std::string quoted = "\"";
    quoted += skill;
    quoted += '"';
    at = kTroopsPreamble.find(quoted, at);
    ASSERT_NE(at, std::string_view::npos) << skill;
  }
  // Each skill takes four bits, so its level is limited to 15 and skill 41 starts at bit 164.
  EXPECT_NE(kTroopsPreamble.find("_troop_field(4 * _skill_index, 0xF)"), std::string_view::npos);
}

}  // namespace
}  // namespace zce
