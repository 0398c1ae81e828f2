/*
 * Checks how flag words become names when a user's own module folder defines those names
 * differently or not at all. Each case calls one text function twice, with its built-in names and
 * with the names from UserNames(), and compares both results with a fixed pair. The pairs show two
 * outcomes for a missing name: its bits stay as a number beside the names that match, or the whole
 * word becomes one number.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/module_system.h"
#include "files/assets/animations.h"
#include "files/assets/scene_props.h"
#include "files/assets/sounds.h"
#include "files/entities/items.h"
#include "files/entities/parties.h"
#include "files/entities/party_templates.h"
#include "files/entities/troops.h"

namespace zce {
namespace {

// A user's folder that defines a few of the writers' flag names: some in a
// header, one in module_constants.py, and some with values other than ours.
const ModuleSystemNames& UserNames() {
  // pf_label_large stands in two of these tables, as 1 and as 8192. The 1 decides, so that flag
  // loses its name in the party case below. The object is static, so pointers to it stay valid for
  // the tests.
  static const ModuleSystemNames names(
      {{"my_op", 5000}}, {{"tf_hero", 16}, {"pf_label_large", 1}},
      {{"tf_male", 0}, {"tf_mounted", 1024}, {"tf_female", 7}, {"pf_is_static", 1024}, {"pf_label_large", 8192},
       {"pf_always_visible", 16384}, {"itp_primary", 4194304}, {"imodbit_rusty", 4}, {"sf_2d", 1},
       {"sf_priority_14", 0xe0}, {"sf_priority_1", 0x10}, {"ai_bhvr_hold", 0}, {"courage_8", 8},
       {"aggressiveness_0", 0}, {"arf_blend_in_3", 4}, {"arf_cyclic", 0x10000000}});
  return names;
}

// A name prints only when the folder gives it our value; the bits of the
// others stay a number, so the word still adds up to the stored value.
TEST(FlagNamesFromUserFolder, OnlyDefinedNamesPrint) {
  const ModuleSystemNames* names = &UserNames();
  struct Case {
    std::string built_in;
    std::string narrowed;
  } cases[] = {
      {TroopFlagText(0x410), TroopFlagText(0x410, names)},
      {TroopFlagText(0x11), TroopFlagText(0x11, names)},
      {TroopFlagText(0x811), TroopFlagText(0x811, names)},
      {PartyFlagText(0x6403), PartyFlagText(0x6403, names)},
      {PartyPersonalityText(0x48), PartyPersonalityText(0x48, names)},
      {AiBehaviorText(4), AiBehaviorText(4, names)},
      {TemplatePersonalityText(0x48), TemplatePersonalityText(0x48, names)},
      {SoundFlagsText(0xf1), SoundFlagsText(0xf1, names)},
      {AnimationFlagsText(0x10000004, "arf_"), AnimationFlagsText(0x10000004, "arf_", names)},
      {AnimationFlagsText(6, "arf_"), AnimationFlagsText(6, "arf_", names)},
      {ScenePropFlagText(0xd), ScenePropFlagText(0xd, names)},
  };
  // For 0x811 the whole word turns into 2048 + 16 + 1 = 2065, although tf_hero does match. For
  // 0xf1 the priority part 0xf0 is put together as 0xe0 + 0x10 from the two priorities the folder
  // has. The low 3 of 0x6403 shows in neither party text.
  const char* const expected[][2] = {
      {"tf_male|tf_hero|tf_mounted", "tf_male|tf_hero|tf_mounted"},
      {"tf_female|tf_hero", "0x1|tf_hero"},  // tf_female is 7 there
      {"tf_female|tf_hero|tf_double_space", "2065"},
      {"pf_is_static|pf_label_large|pf_always_visible", "pf_is_static|pf_always_visible|8192"},  // 1 in constants
      {"courage_8|aggressiveness_0|aggressiveness_4", "courage_8|aggressiveness_0|64"},
      {"ai_bhvr_hold|ai_bhvr_track_party", "4"},
      {"aggressiveness_4|aggressiveness_0|courage_8", "72"},
      {"sf_2d|sf_priority_15", "sf_2d|sf_priority_14|sf_priority_1"},
      {"arf_blend_in_3|arf_cyclic", "arf_blend_in_3|arf_cyclic"},
      {"arf_blend_in_1|arf_blend_in_3", "6"},
      {"sokf_type_player_limiter", "13"},
  };
  // The two tables are matched by position, so a row added to only one of them must stop the test
  // before the loop.
  ASSERT_EQ(std::size(cases), std::size(expected));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].built_in, expected[i][0]) << i;
    EXPECT_EQ(cases[i].narrowed, expected[i][1]) << i;
  }
}

TEST(FlagNamesFromUserFolder, ItemFlagsAndModifiersKeepLackingBits) {
  const ModuleSystemNames* names = &UserNames();
  CModuleItem item;
  item.flags = WideInteger::FromUnsigned64(4259842);
  item.item_type = 2;
  item.modifier_bits = WideInteger::FromUnsigned64(0x40000000004);
  EXPECT_EQ(ItemFlagText(item), "itp_type_one_handed_wpn|itp_merchandise|itp_primary");
  // 4259842 is 4194304 + 65536 + 2. Only itp_primary matches, so the merchandise bit and the type
  // are left together as 65538.
  EXPECT_EQ(ItemFlagText(item, names), "itp_primary|65538");
  EXPECT_EQ(ItemModifierText(item), "imodbit_rusty|imodbit_large_bag");
  EXPECT_EQ(ItemModifierText(item, names), "imodbit_rusty|4398046511104");
}

}  // namespace
}  // namespace zce
