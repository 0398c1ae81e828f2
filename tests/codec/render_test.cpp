/*
 * Tests RenderOperand, which turns one 64-bit operand into module code. A valid tag in the top
 * byte selects a table in the database, and the low bits are the index to look for; without a
 * matching record the name is built from a prefix and the index. A value without a valid tag is
 * printed as a decimal number, which may then be named according to the operation and the
 * parameter position. The context adds local names and the choice between the two forms of a quick
 * string.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/render.h"
#include "codec_fixture.h"
#include "model/context.h"

namespace zce {
namespace {

using codec_test::AddQuickString;
using codec_test::AddRecord;

// Returns the number itself, as RenderOperand takes an int64_t. The shift stays positive for tags
// up to 127, and the largest used here is 26.
constexpr int64_t Tagged(int tag, int64_t index) { return (int64_t{tag} << 56) + index; }

class RenderTest : public codec_test::CodecTest {
 protected:
  void SetUp() override {
    CodecTest::SetUp();
    AddRecord(database_.variables, 0, "player_gold");
    AddRecord(database_.strings, 0, "str_hello");
    AddRecord(database_.items, 1, "itm_sword");
    // Indexes are matched, not positions; the first record with an index wins.
    AddRecord(database_.troops, 7, "trp_seven");
    AddRecord(database_.troops, 3, "trp_three");
    AddRecord(database_.troops, 3, "trp_three_again");
    AddRecord(database_.factions, 0, "fac_a");
    AddRecord(database_.quests, 0, "qst_a");
    AddRecord(database_.party_templates, 0, "pt_a");
    AddRecord(database_.parties, 0, "p_town_1");
    AddRecord(database_.scenes, 0, "scn_a");
    // Stored without the mt_ that rendering puts in front; the same goes for game_start and its
    // script_ prefix.
    AddRecord(database_.mission_templates, 4, "town_center");
    AddRecord(database_.menus, 0, "mnu_start");
    AddRecord(database_.scripts, 2, "game_start");
    AddRecord(database_.particle_systems, 0, "psys_fire");
    AddRecord(database_.scene_props, 0, "spr_door");
    AddRecord(database_.sounds, 0, "snd_click");
    AddRecord(database_.map_icons, 0, "icon_player");
    AddRecord(database_.meshes, 0, "mesh_a");
    AddRecord(database_.presentations, 0, "prsnt_a");
    AddQuickString(database_, 0, "qstr_Hello_there", "Hello there");
    AddRecord(database_.music, 0, "track_a");
    AddRecord(database_.tableau_materials, 0, "tab_banner");
    // Has tab_ in the middle, so it must come out unchanged, whereas tab_banner becomes
    // tableau_banner.
    AddRecord(database_.tableau_materials, 1, "flag_tab_x");
    AddRecord(database_.animations, 0, "anim_stand");
  }
};

TEST_F(RenderTest, TaggedOperands) {
  struct Case {
    int64_t operand;
    const char* expected;
  };
  // Most kinds appear once with a record and once without, the latter giving the numbered form,
  // such as "trp_0". Registers are the one kind without quotes. Skills need no record, but 42 lies
  // outside their names and falls back to "skl_42". The index 268435454 is the largest still taken
  // as tagged.
  const Case cases[] = {
      {72057594037927939, "reg3"},
      {Tagged(1, 268435454), "reg268435454"},
      {144115188075855872, "\"$player_gold\""},
      {Tagged(2, 1), "\"$var_1\""},
      {Tagged(3, 0), "\"str_hello\""},
      {Tagged(3, 9), "\"str_9\""},
      {Tagged(4, 1), "\"itm_sword\""},
      {Tagged(4, 0), "\"itm_0\""},
      {Tagged(5, 3), "\"trp_three\""},
      {Tagged(5, 7), "\"trp_seven\""},
      {Tagged(5, 0), "\"trp_0\""},
      {Tagged(6, 0), "\"fac_a\""},
      {Tagged(6, 1), "\"fac_1\""},
      {Tagged(7, 0), "\"qst_a\""},
      {Tagged(7, 1), "\"qst_1\""},
      {Tagged(8, 0), "\"pt_a\""},
      {Tagged(8, 1), "\"pt_1\""},
      {Tagged(9, 0), "\"p_town_1\""},
      {Tagged(9, 1), "\"p_1\""},
      {Tagged(10, 0), "\"scn_a\""},
      {Tagged(10, 1), "\"scn_1\""},
      {Tagged(11, 4), "\"mt_town_center\""},
      {Tagged(11, 0), "\"mt_0\""},
      {Tagged(12, 0), "\"mnu_start\""},
      {Tagged(12, 1), "\"mnu_1\""},
      {Tagged(13, 2), "\"script_game_start\""},
      {Tagged(13, 0), "\"script_0\""},
      {Tagged(14, 0), "\"psys_fire\""},
      {Tagged(14, 1), "\"psys_1\""},
      {Tagged(15, 0), "\"spr_door\""},
      {Tagged(15, 1), "\"spr_1\""},
      {Tagged(16, 0), "\"snd_click\""},
      {Tagged(16, 1), "\"snd_1\""},
      {1224979098644774912, "\":var_0\""},
      {Tagged(17, 2000), "\":var_2000\""},
      {Tagged(18, 0), "\"icon_player\""},
      {Tagged(18, 1), "\"icon_1\""},
      {1369094286720630784, "\"skl_trade\""},
      {Tagged(19, 24), "\"skl_riding\""},
      {Tagged(19, 42), "\"skl_42\""},
      {Tagged(20, 0), "\"mesh_a\""},
      {Tagged(20, 1), "\"mesh_1\""},
      {Tagged(21, 0), "\"prsnt_a\""},
      {Tagged(21, 1), "\"prsnt_1\""},
      {Tagged(22, 0), "\"qstr_Hello_there\""},
      {Tagged(22, 1), "\"qstr_1\""},
      {Tagged(23, 0), "\"track_a\""},
      {Tagged(23, 1), "\"track_1\""},
      {Tagged(24, 0), "\"tableau_banner\""},
      {Tagged(24, 1), "\"flag_tab_x\""},  // only a leading tab_ is replaced
      {Tagged(24, 7), "\"tableau_7\""},
      {Tagged(25, 0), "\"anim_stand\""},
      {Tagged(25, 1), "\"anim_1\""},
  };
  // The operation assign gives plain numbers no name, so these rows depend on the tag alone.
  for (const Case& c : cases) {
    EXPECT_EQ(RenderOperand(database_, c.operand, 0, "assign", context_), c.expected) << c.operand;
  }
}

TEST_F(RenderTest, ValuesThatAreNotTagged) {
  struct Case {
    int64_t operand;
    const char* expected;
  };
  // Each value misses one condition for a tagged operand and is printed whole in signed decimal:
  // the index 268435455 is one past the limit, and the second row has bit 32 set. The cast in the
  // last row is needed because the literal exceeds int64_t and braces do not allow narrowing.
  const Case cases[] = {
      {72057594306363391, "72057594306363391"},          // tag 1, index 268435455
      {Tagged(1, 0x100000000), "72057598332895232"},      // bits 55-32 not zero
      {Tagged(26, 0), "1873497444986126336"},            // no such tag
      {-1, "-1"},
      {5, "5"},
      {INT64_MIN, "-9223372036854775808"},
      {static_cast<int64_t>(0xFF00000000000001ull), "-72057594037927935"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenderOperand(database_, c.operand, 0, "assign", context_), c.expected) << c.operand;
  }
}

TEST_F(RenderTest, EmptyDatabaseGivesNumberedFallbacks) {
  // Indexes without a record must still give a usable name, even for tables that hold nothing.
  CModuleDatabase empty;
  EXPECT_EQ(RenderOperand(empty, Tagged(2, 0), 0, "assign", context_), "\"$var_0\"");
  EXPECT_EQ(RenderOperand(empty, Tagged(13, 5), 0, "call_script", context_), "\"script_5\"");
  EXPECT_EQ(RenderOperand(empty, Tagged(22, 0), 0, "assign", context_), "\"qstr_0\"");
}

TEST_F(RenderTest, QuickStringTextMode) {
  // In text mode a quick string is written as @ and its text, with blanks kept, instead of its id.
  // Index 1 has no record and thus no text, so it falls back to the numbered id in this mode too.
  context_.quick_string_text_mode = true;
  EXPECT_EQ(RenderOperand(database_, Tagged(22, 0), 0, "str_store_string", context_), "\"@Hello there\"");
  EXPECT_EQ(RenderOperand(database_, Tagged(22, 1), 0, "str_store_string", context_), "\"qstr_1\"");
  context_.quick_string_text_mode = false;
  EXPECT_EQ(RenderOperand(database_, Tagged(22, 0), 0, "str_store_string", context_), "\"qstr_Hello_there\"");
}

TEST_F(RenderTest, LocalVariableNames) {
  // Only the first and the last slot are filled. An empty slot gives the numbered name, and so
  // does 1024, which lies just past the table and must not be looked up in it.
  context_.local_names[0] = ":target";
  context_.local_names[1023] = ":last";
  EXPECT_EQ(RenderOperand(database_, Tagged(17, 0), 0, "assign", context_), "\":target\"");
  EXPECT_EQ(RenderOperand(database_, Tagged(17, 1023), 0, "assign", context_), "\":last\"");
  EXPECT_EQ(RenderOperand(database_, Tagged(17, 1), 0, "assign", context_), "\":var_1\"");
  EXPECT_EQ(RenderOperand(database_, Tagged(17, 1024), 0, "assign", context_), "\":var_1024\"");
}

// The tag is examined before any naming: 1 becomes pos1 as the first parameter of copy_position,
// but a tagged register in the same place stays reg5. Otherwise a register holding a position
// number would be shown as a fixed position.
TEST_F(RenderTest, PlainNumbersAreNamedTaggedOnesNot) {
  EXPECT_EQ(RenderOperand(database_, 1, 0, "copy_position", context_), "pos1");
  EXPECT_EQ(RenderOperand(database_, Tagged(1, 5), 0, "copy_position", context_), "reg5");
  EXPECT_EQ(RenderOperand(database_, 1, 0, "str_store_troop_name", context_), "s1");
  EXPECT_EQ(RenderOperand(database_, Tagged(5, 3), 0, "str_store_troop_name", context_), "\"trp_three\"");
}

}  // namespace
}  // namespace zce
