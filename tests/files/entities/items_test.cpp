/*
 * Follows item records from the game's text file to the Python module. The LoadItems tests check
 * how records are parsed, including short and damaged ones. The Item...Text tests check how flags,
 * modifiers and stats become symbolic text, on items built in memory. The WriteItemsTest cases run
 * the whole path from file to file, and the last test checks that the sample module covers the
 * item types.
 */
#include "files/entities/items.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "codec/format.h"
#include "files/assets/meshes.h"
#include "files/code/simple_triggers.h"
#include "files/entities/factions.h"
#include "model/database.h"
#include "model/context.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using test::ReadFile;
using test::TempDir;

// The count is passed apart from the records so that a test can make the two disagree.
std::unique_ptr<RecordList<CModuleItem>> LoadFixture(const TempDir& dir, int count, const std::string& records) {
  return LoadItems(ConversionContext{},
                   dir.Write("item_kinds1.txt", "itemsfile version 3\r\n" + std::to_string(count) + "\r\n" + records),
                   LoadMode::kFull).records;
}

// Takes the flags as decimal text because some cases are wider than 64 bits. The type is the low
// byte, so 770 (0x302) gives type 2; it is set here because no loader runs to derive it.
std::unique_ptr<CModuleItem> ItemWithFlags(std::string_view decimal_flags) {
  auto item = std::make_unique<CModuleItem>();
  item->flags = WideInteger::Parse(decimal_flags, 10);
  item->flags.ConvertBase(16);
  item->item_type = WideInteger::AndSigned64(item->flags, 0xff).ToInt31();
  return item;
}

TEST(LoadItems, ReadsEveryField) {
  TempDir dir;
  // Token order: id, name, a second name, mesh count and pairs, flags, capabilities, price,
  // modifier bits, weight, then twelve stats. Faction and trigger lists follow, each after its
  // count. The second name differs from the first so that a mix-up would show.
  auto items = LoadFixture(dir, 1,
                           " itm_sword Short_Sword Short_Swords 2  sword 0  sword_inv 1152921504606846976  "
                           "4259842 25165824 150 24597 1.250000 100 1 2 3 4 5 6 7 8 9 281 542\r\n"
                           " 2\r\n 3 7\r\n"
                           "1\r\n-50.000000  1 2133 2 1224979098644774912 5 \r\n\r\n");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1u);
  const CModuleItem& item = (*items)[0];
  EXPECT_EQ(item.index, 0);
  EXPECT_EQ(item.id, "itm_sword");
  EXPECT_EQ(item.name, "Short_Sword");
  ASSERT_TRUE(item.meshes);
  ASSERT_EQ(item.meshes->size(), 2u);
  EXPECT_EQ((*item.meshes)[1].id, "sword_inv");
  EXPECT_EQ((*item.meshes)[1].mesh_modifier, 0x1000000000000000ull);
  EXPECT_EQ(item.flags.ToText(16), "0x410002");
  EXPECT_EQ(item.item_type, 2);
  EXPECT_EQ(item.capabilities.ToText(10), "25165824");
  EXPECT_EQ(item.price, 150);
  EXPECT_EQ(item.modifier_bits.ToText(16), "0x6015");
  EXPECT_DOUBLE_EQ(item.weight, 1.25);
  // The stats from head armor to ammo run 1 to 9, so two swapped fields can't go unnoticed.
  const std::vector<int32_t> stats = {item.abundance,    item.head_armor,    item.body_armor,    item.leg_armor,
                                      item.difficulty,   item.hit_points,    item.speed_rating,  item.missile_speed,
                                      item.weapon_length, item.max_ammo,     item.thrust_damage, item.swing_damage};
  EXPECT_EQ(stats, (std::vector<int32_t>{100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 281, 542}));
  ASSERT_TRUE(item.factions);
  ASSERT_EQ(item.factions->size(), 2u);
  EXPECT_EQ((*item.factions)[0].index, 3);
  EXPECT_EQ((*item.factions)[1].index, 7);
  ASSERT_TRUE(item.triggers);
  ASSERT_EQ(item.triggers->size(), 1u);
  EXPECT_EQ((*item.triggers)[0].interval, -50.0f);
  // Checked, not kept: the database holds no trigger blocks.
  ASSERT_TRUE((*item.triggers)[0].block);
  // The block tests true although its pointer is null, so a true result doesn't mean there is
  // something to dereference. A block that was never read tests false, as in
  // ShortRecordsKeepWhatWasRead.
  EXPECT_FALSE((*item.triggers)[0].block.get());
}

TEST(LoadItems, ShortRecordsKeepWhatWasRead) {
  TempDir dir;
  auto items = LoadFixture(dir, 5,
                           // mesh list filled to its count
                           " itm_a A A 2  m1 5\r\n\r\n"
                           // faction list filled to its count, then triggers filled as well
                           " itm_b B B 0  1 0 0 0 0 100 0 0 0 0 0 0 0 0 0 0 0\r\n 3\r\n 4\r\n\r\n"
                           " itm_c C C 0  1 0 0 0 0 100 0 0 0 0 0 0 0 0 0 0 0\r\n 0\r\n2\r\n\r\n"
                           // a mesh count that is not a number: no list, the token is the flags word
                           " itm_d D D 2x 4096 7\r\n\r\n"
                           " itm_e\r\n\r\n");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 5u);
  // Two meshes are announced and one is present: the second entry is padded with an empty id and
  // modifier 0. Lists whose count was never reached stay null rather than empty.
  const CModuleItem& a = (*items)[0];
  ASSERT_TRUE(a.meshes);
  ASSERT_EQ(a.meshes->size(), 2u);
  EXPECT_EQ((*a.meshes)[0].mesh_modifier, 5u);
  EXPECT_EQ((*a.meshes)[1].id, "");
  EXPECT_EQ((*a.meshes)[1].mesh_modifier, 0u);
  EXPECT_EQ(a.flags.ToText(16), "0x0");
  EXPECT_FALSE(a.factions);
  EXPECT_FALSE(a.triggers);

  // Faction count 3 with only faction 4 given: the rest is padded with index 0, which looks just
  // like a real reference to faction 0.
  const CModuleItem& b = (*items)[1];
  ASSERT_TRUE(b.factions);
  ASSERT_EQ(b.factions->size(), 3u);
  EXPECT_EQ((*b.factions)[0].index, 4);
  EXPECT_EQ((*b.factions)[2].index, 0);
  EXPECT_FALSE(b.triggers);

  // A faction count of 0 leaves the list null, while a trigger count of 2 with nothing after it
  // still makes two numbered triggers.
  const CModuleItem& c = (*items)[2];
  EXPECT_FALSE(c.factions);
  ASSERT_TRUE(c.triggers);
  ASSERT_EQ(c.triggers->size(), 2u);
  EXPECT_EQ((*c.triggers)[1].index, 1);
  EXPECT_EQ((*c.triggers)[1].interval, 0.0f);
  EXPECT_FALSE((*c.triggers)[1].block);

  // The bad count 2x uses up its own token, so 4096 lands in the flags and 7 in the capabilities.
  const CModuleItem& d = (*items)[3];
  EXPECT_FALSE(d.meshes);
  EXPECT_EQ(d.flags.ToText(10), "4096");
  EXPECT_EQ(d.capabilities.ToText(10), "7");

  const CModuleItem& e = (*items)[4];
  EXPECT_EQ(e.id, "itm_e");
  EXPECT_EQ(e.name, "");
  EXPECT_EQ(e.item_type, 0);
}

TEST(LoadItems, DamagedCountsStayBoundedByTheRecord) {
  TempDir dir;
  // Padding a list to its count, as the test above expects, would here ask for about two billion
  // entries. The limits of 64 and 100 below are ceilings, not exact sizes, and the mesh that is
  // present must survive.
  auto items = LoadFixture(dir, 2,
                           " itm_a A A 2147483647  m1 5\r\n\r\n"
                           " itm_b B B 0  1 0 0 0 0 100 0 0 0 0 0 0 0 0 0 0 0\r\n 2000000000\r\n\r\n");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  ASSERT_TRUE((*items)[0].meshes);
  EXPECT_LE((*items)[0].meshes->size(), 64u);
  EXPECT_EQ((*(*items)[0].meshes)[0].id, "m1");
  ASSERT_TRUE((*items)[1].factions);
  EXPECT_LE((*items)[1].factions->size(), 100u);
}

TEST(LoadItems, CountAndFailures) {
  TempDir dir;
  auto items = LoadFixture(dir, 2, " itm_a A A 0\r\n\r\n itm_b B B 0\r\n\r\n itm_c C C 0\r\n\r\n");
  ASSERT_TRUE(items);
  // The count decides: the third record is left unread.
  EXPECT_EQ(items->size(), 2u);
  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadItems(ConversionContext{}, dir.path() / "missing.txt", LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kCannotOpen);
  // The header lacks one letter, itemfile for itemsfile, and that is enough to refuse the file.
  EXPECT_FALSE(
      test::Take(LoadItems(ConversionContext{}, dir.Write("bad.txt", "itemfile version 3\r\n0\r\n"), LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kWrongHeader);
}

// The type name comes first, then the names of the remaining bits, then any unnamed rest as a
// decimal number. One bit may have several names: 16777230 is type 14 plus bit 24, and that bit
// alone yields three. Likewise 0x300 in 770 yields both hand names and the left forearm.
TEST(ItemFlagText, Cases) {
  struct Case {
    const char* flags;
    const char* expected;
  } cases[] = {
      {"0", "0"},
      {"4096", "itp_unique"},
      {"21", "21"},  // type 21 has no name
      {"770", "itp_type_one_handed_wpn|itp_force_attach_left_hand|itp_force_attach_right_hand|"
              "itp_force_attach_left_forearm"},
      {"16777230", "itp_type_foot_armor|itp_covers_legs|itp_doesnt_cover_hair|itp_can_penetrate_shield"},
      {"4259842", "itp_type_one_handed_wpn|itp_merchandise|itp_primary"},
      {"504403158265495608", "itp_kill_info_mask|56"},  // 0x38 lies in the type byte
      {"18446744073709555712", "18446744073709555712"},  // wider than 64 bits: the number
      {"4611686018427387905", "itp_type_horse|4611686018427387904"},  // bit 62 has no name
  };
  for (const Case& c : cases) EXPECT_EQ(ItemFlagText(*ItemWithFlags(c.flags)), c.expected) << c.flags;
}

// A named set takes its bits together and the rest is named bit by bit: 0x6015 gives
// imodbits_sword for 0x6014 and imodbit_plain for 0x1.
TEST(ItemModifierText, Cases) {
  struct Case {
    uint64_t bits;
    const char* expected;
  } cases[] = {
      {0x40000042008, "imodbits_thrown"},
      {0, "imodbits_none"},
      {0x6014 | 0x1, "imodbits_sword|imodbit_plain"},
      {0x40000000004, "imodbit_rusty|imodbit_large_bag"},
      {0x9c0040000, "imodbits_horse_basic"},
      {0x80000000000, "8796093022208"},  // bit 43 has no name
  };
  for (const Case& c : cases) {
    CModuleItem item;
    item.modifier_bits = WideInteger::FromUnsigned64(c.bits);
    EXPECT_EQ(ItemModifierText(item), c.expected) << std::hex << c.bits;
  }
}

TEST(ItemStatText, PerType) {
  struct Case {
    int32_t type;
    uint64_t extra_flags;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*adjust)(CModuleItem&);
    std::string expected;
  };
  const std::string base = "weight(1.500000)|abundance(100)";
  // A quantity that the type's fields leave out is added at the end.
  const std::string ammo = "|max_ammo(9)";
  // The item type decides which stats appear, in what order and under which name. For type 11 the
  // extra flag 0x80000 moves max_ammo ahead of food_quality; without it a nonzero quantity comes
  // last.
  const Case cases[] = {
      // A horse's charge with a damage type keeps it.
      {1, 0, nullptr,
       base + "|difficulty(4)|hit_points(5)|body_armor(2)|horse_speed(7)|horse_maneuver(6)|thrust_damage(25, pierce)"
              "|horse_scale(8)" + ammo},
      {1, 0,
       [](CModuleItem& item) {
         // With no damage type bits, 25 is written as horse_charge instead of thrust_damage.
         item.thrust_damage = 25;
         item.max_ammo = 0;
       },
       base + "|difficulty(4)|hit_points(5)|body_armor(2)|horse_speed(7)|horse_maneuver(6)|horse_charge(25)"
              "|horse_scale(8)"},
      {3, 0, nullptr,
       base + "|difficulty(4)|weapon_length(8)|spd_rtng(6)|swing_damage(30, blunt)|thrust_damage(25, pierce)" + ammo},
      {2, 0,
       [](CModuleItem& item) {
         // Three edges at once: -1 prints as unsigned 4294967295, 0x300 has both damage bits and
         // counts as blunt with amount 0, and 0x1a has neither, so it is cut 26.
         item.difficulty = -1;
         item.thrust_damage = 0x300;
         item.swing_damage = 0x1a;
         item.max_ammo = 0;
       },
       base + "|difficulty(4294967295)|weapon_length(8)|spd_rtng(6)|swing_damage(26, cut)|thrust_damage(0, blunt)"},
      {18, 0, nullptr, base + "|weapon_length(8)|max_ammo(9)|thrust_damage(25, pierce)"},
      {7, 0, nullptr,
       base + "|difficulty(4)|hit_points(5)|body_armor(2)|spd_rtng(6)|shield_width(8)|shield_height(7)" + ammo},
      {7, 0, [](CModuleItem& item) { item.missile_speed = 0; },
       base + "|difficulty(4)|hit_points(5)|body_armor(2)|spd_rtng(6)|shield_width(8)" + ammo},
      {17, 0, nullptr,
       base + "|difficulty(4)|accuracy(3)|spd_rtng(6)|shoot_speed(7)|max_ammo(9)|thrust_damage(25, pierce)"
              "|weapon_length(8)"},
      {11, 0x80000, nullptr, base + "|max_ammo(9)|food_quality(1)"},
      {11, 0, nullptr, base + "|food_quality(1)" + ammo},
      {11, 0, [](CModuleItem& item) { item.max_ammo = 0; }, base + "|food_quality(1)"},
      {14, 0, nullptr, base + "|difficulty(4)|head_armor(1)|body_armor(2)|leg_armor(3)" + ammo},
      {19, 0, nullptr, base + ammo},
      {0, 0, [](CModuleItem& item) { item.max_ammo = 0; }, base},
  };
  for (const Case& c : cases) {
    CModuleItem item;
    item.item_type = c.type;
    item.flags = WideInteger::FromUnsigned64(c.extra_flags | static_cast<uint64_t>(c.type));
    // Distinct values reveal which field feeds which name: weapon_length (8) is also horse_scale
    // and shield_width, missile_speed (7) is horse_speed and shield_height, leg_armor (3) is
    // accuracy and head_armor (1) is food_quality.
    item.weight = 1.5;
    item.abundance = 100;
    item.head_armor = 1;
    item.body_armor = 2;
    item.leg_armor = 3;
    item.difficulty = 4;
    item.hit_points = 5;
    item.speed_rating = 6;
    item.missile_speed = 7;
    item.weapon_length = 8;
    item.max_ammo = 9;
    // Amount in the low byte, damage type above it: 0x119 is 25 pierce, 0x21e is 30 blunt.
    item.thrust_damage = 0x119;
    item.swing_damage = 0x21e;
    // Must run after the defaults, or they would overwrite the case's changes.
    if (c.adjust) c.adjust(item);
    EXPECT_EQ(ItemStatText(item), c.expected) << c.type;
  }
}

// Gives each test its own folder and a database that holds only factions, since WriteItems reads
// the items from the file it is given.
class WriteItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database_.folder = dir_.path();
    database_.factions = std::make_unique<RecordList<CModuleObject>>();
    // The empty id is deliberate: a reference to faction 2 then has no name to print and comes out
    // as the number, just like index 7, which is past the end.
    for (auto [index, id] : {std::pair{0, "fac_commoners"}, std::pair{1, "fac_outlaws"}, std::pair{2, ""}}) {
      auto faction = std::make_unique<CModuleFaction>();
      faction->index = index;
      faction->id = id;
      database_.factions->Append(std::move(faction));
    }
  }

  TempDir dir_;
  CModuleDatabase database_;
};

TEST_F(WriteItemsTest, ByteExact) {
  ConversionContext context;
  // Each record takes a different path. The sword has factions but no triggers, so an empty list
  // must hold the trigger position. The banner has both and loses just one of its two prefixes.
  // The buckler has neither, so its entry ends after the modifiers.
  dir_.Write("item_kinds1.txt",
             "itemsfile version 3\r\n3\r\n"
             " itm_sword Sword Sword 2  sword 0  sword_inv 1152921504606846976  "
             "4259842 25165824 150 24597 1.500000 100 0 0 0 0 0 95 0 90 0 281 542\r\n"
             " 3\r\n 0 7 2\r\n0\r\n\r\n"
             " itm_itm_banner Town_Banner Town_Banner 0  0 0 10 0 3.000000 100 0 0 0 0 0 0 0 0 0 0 0\r\n"
             " 1\r\n 1\r\n2\r\n-50.000000  1 2133 2 1224979098644774912 5 \r\n1.5  0 \r\n\r\n"
             " buckler Buckler Buckler 1  buckler 1152921504606846977  7 0 48 0 2.000000 100 0 10 0 0 200 100 0 30 "
             "0 0 0\r\n 0\r\n0\r\n\r\n");
  std::filesystem::path out = dir_.path() / "module_items.py";
  ASSERT_TRUE(WriteItems(database_, context, database_.FilePath("item_kinds1.txt"), out));

  OperationList block;
  block.push_back(CModuleCommand{2133, {1224979098644774912LL, 5}});
  // The operation text is taken from the formatter itself, so this test fixes what surrounds a
  // trigger block and not how operations are spelled.
  const std::string formatted = FormatOperations(&block, database_, 2, context);
  const std::string expected =
      std::string(kItemsPreamble) +
      "[\"sword\", \"Sword\", [(\"sword\", 0), (\"sword_inv\", ixmesh_inventory)], "
      "itp_type_one_handed_wpn|itp_merchandise|itp_primary, 25165824, 150, "
      "weight(1.500000)|abundance(100)|difficulty(0)|weapon_length(90)|spd_rtng(95)|swing_damage(30, blunt)"
      "|thrust_damage(25, pierce), imodbits_sword|imodbit_plain, [], [fac_commoners, 7, 2]], \r\n"
      "[\"itm_banner\", \"Town_Banner\", [], 0, 0, 10, weight(3.000000)|abundance(100), imodbits_none, [\r\n"
      "    (ti_on_init_item, [\r\n" +
      formatted +
      "    ]),\r\n"
      "    (1.500000, [\r\n"
      "    ]),\r\n"
      "], [fac_outlaws]], \r\n"
      "[\"buckler\", \"Buckler\", [(\"buckler\", 1152921504606846977)], itp_type_shield, 0, 48, "
      "weight(2.000000)|abundance(100)|difficulty(0)|hit_points(200)|body_armor(10)|spd_rtng(100)"
      "|shield_width(30), imodbits_none], \r\n"
      "\r\n]";
  // Without this, a formatter returning nothing would let the comparison pass with the operations
  // missing on both sides.
  EXPECT_FALSE(formatted.empty());
  EXPECT_EQ(ReadFile(out), expected);
}

TEST_F(WriteItemsTest, QuotedNameAndInfiniteWeightStayPython) {
  ConversionContext context;
  // 1e400 is beyond the range of a double and becomes infinity, which Python can't read as a bare
  // inf, hence float('inf'). Quotes and the trailing backslash need escaping, or the string
  // literal would not end where it should.
  dir_.Write("item_kinds1.txt",
             "itemsfile version 3\r\n1\r\n"
             " itm_odd The_\"Odd\"_One\\ x 0  0 0 5 0 1e400 100 0 0 0 0 0 0 0 0 0 0 0\r\n 0\r\n0\r\n\r\n");
  std::filesystem::path out = dir_.path() / "module_items.py";
  ASSERT_TRUE(WriteItems(database_, context, database_.FilePath("item_kinds1.txt"), out));
  EXPECT_EQ(ReadFile(out), std::string(kItemsPreamble) +
                               "[\"odd\", \"The_\\\"Odd\\\"_One\\\\\", [], 0, 0, 5, "
                               "weight(float('inf'))|abundance(100), imodbits_none], \r\n"
                               "\r\n]");
}

TEST(ItemStatText, HugeWeightIsPrintedWhole) {
  CModuleItem item;
  // In fixed notation this number has 301 digits before the point, so a small fixed buffer would
  // cut it. Only both ends and the length are checked, which avoids spelling out the digits.
  item.weight = 1e300;
  std::string text = ItemStatText(item);
  EXPECT_EQ(text.substr(0, 8), "weight(1");
  EXPECT_EQ(text.substr(text.size() - 21), ".000000)|abundance(0)");
  EXPECT_GT(text.size(), 300u);
}

TEST(ItemsSample, EveryItemTypeIsThere) {
  // The path starts from ZCE_SOURCE_DIR, which the build must define, so the test doesn't depend
  // on the working directory.
  auto items =
      LoadItems(ConversionContext{}, std::filesystem::path(ZCE_SOURCE_DIR) / "examples/sample_module/item_kinds1.txt",
                LoadMode::kFull);
  ASSERT_TRUE(items);
  std::set<int32_t> types;
  bool triggers = false, factions = false, both = false;
  for (const CModuleItem& item : *items) {
    types.insert(item.item_type);
    // Comparing with null is enough, because a count of 0 leaves no list at all.
    triggers |= item.triggers != nullptr;
    factions |= item.factions != nullptr;
    both |= item.triggers && item.factions;
  }
  EXPECT_EQ(types.size(), 21u);  // 0 to 20
  EXPECT_TRUE(triggers && factions && both);
}

}  // namespace
}  // namespace zce
