/*
 * Pins the vocabulary tables at chosen rows and checks the searches that read them in both
 * directions, from number to name and from name to number. Operations and module constants share
 * one table of text pairs, with the constants starting at row 976, while the other tables hold
 * numeric values or bare names. Row positions matter because names and values repeat, and a search
 * has to settle on one particular row. Inserting or reordering rows therefore breaks these tests
 * even when every pair is still present.
 */
#include "codec/vocabulary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace zce {
namespace {

// A std::string must not be built from a null pointer, so a missed search becomes printable text.
// Two misses then compare equal, and a hit against a miss fails with a readable message.
std::string Text(const char* text) { return text ? text : "(null)"; }

// Values are stored as text so that numbers and quoted identifiers fit one column. The negated
// comparisons have rows of their own: lt is 2147483678, which is neg (2147483648) plus ge (30).
TEST(VocabularyTest, OperationRowsAtEndsAndAliases) {
  struct Case {
    size_t row;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {0, "call_script", "1"},
      {1, "try_end", "3"},
      {2, "end_try", "3"},
      {3, "try_begin", "4"},
      {4, "else_try", "5"},
      {5, "else_try_begin", "5"},
      {6, "try_for_range", "6"},
      {13, "ge", "30"},
      {327, "neg", "2147483648"},
      {328, "this_or_next", "1073741824"},
      {329, "lt", "2147483678"},
      {330, "neq", "2147483679"},
      {331, "le", "2147483680"},
      {368, "dialog_box", "1120"},
      {369, "tutorial_box", "1120"},
      {873, "store_troop_faction", "2173"},
      {874, "store_faction_of_troop", "2173"},
      {975, "set_shader_param_float4x4", "2403"},
      {976, "kingdoms_begin", "\"fac_player_supporters_faction\""},
      {981, "bandits_end", "\"trp_black_khergit_horseman\""},
      {995, "centers_end", "\"p_salt_mine\""},
  };
  auto table = OperationTable();
  for (const Case& c : cases) {
    // ASSERT rather than EXPECT: the test has to stop here, or the next lines would index past the
    // end of a shortened table.
    ASSERT_LT(c.row, table.size());
    EXPECT_STREQ(table[c.row].name, c.name) << "row " << c.row;
    EXPECT_STREQ(table[c.row].value, c.value) << "row " << c.row;
  }
}

// The prebuilt maps must answer exactly as a first-match scan over the texts.
TEST(VocabularyTest, OperationSearchesMatchLinearScan) {
  // Row 976 holds the first quoted value, on which std::stoull below would throw, so the span is
  // cut just before it. The number has to move along when operations are added or removed.
  auto operations = OperationTable().first(976);
  auto scan_name = [&](uint32_t code) -> const char* {
    // The scan compares decimal text, so a row value written with a leading zero would not match
    // its own code.
    const std::string text = std::to_string(code);
    for (const TextPair& row : operations) {
      if (text == row.value) return row.name;
    }
    return nullptr;
  };
  auto scan_code = [&](std::string_view name) -> const char* {
    for (const TextPair& row : operations) {
      if (name == row.name) return row.value;
    }
    return nullptr;
  };
  for (const TextPair& row : operations) {
    // The largest codes, such as 2147483680 for le, exceed a signed 32-bit integer but fit
    // uint32_t, so the cast loses nothing.
    const uint32_t code = static_cast<uint32_t>(std::stoull(row.value));
    // For an alias both sides give the earlier name: the row end_try has the value 3, and looking
    // up 3 yields try_end.
    EXPECT_EQ(Text(FindOperationName(code)), Text(scan_name(code))) << row.value;
    EXPECT_EQ(Text(FindOperationCode(row.name)), Text(scan_code(row.name))) << row.name;
  }
  // The last code is neg plus call_script, 2147483648 + 1. The search does not split off the flag,
  // so a flagged code without its own row gives null.
  for (uint32_t code : {0u, 2u, 2404u, 0xFFFFFFFFu, 2147483649u}) {
    EXPECT_EQ(FindOperationName(code), nullptr) << code;
  }
}

// Going from code to name loses the alias, while going from name to code accepts either spelling.
// Text that uses end_try therefore comes back as try_end, with the same code 3.
TEST(VocabularyTest, AliasesAndFlaggedOperations) {
  EXPECT_STREQ(FindOperationName(3), "try_end");
  EXPECT_STREQ(FindOperationName(5), "else_try");
  EXPECT_STREQ(FindOperationName(1120), "dialog_box");
  EXPECT_STREQ(FindOperationName(2173), "store_troop_faction");
  EXPECT_STREQ(FindOperationCode("end_try"), "3");
  EXPECT_STREQ(FindOperationCode("else_try_begin"), "5");
  EXPECT_STREQ(FindOperationCode("tutorial_box"), "1120");
  EXPECT_STREQ(FindOperationCode("store_faction_of_troop"), "2173");

  EXPECT_STREQ(FindOperationName(2147483648u), "neg");
  EXPECT_STREQ(FindOperationName(1073741824u), "this_or_next");
  EXPECT_STREQ(FindOperationName(31), "eq");
  EXPECT_STREQ(FindOperationCode("lt"), "2147483678");
  EXPECT_STREQ(FindOperationCode("neq"), "2147483679");
  EXPECT_STREQ(FindOperationCode("le"), "2147483680");

  // Exact, case-sensitive names only.
  EXPECT_EQ(FindOperationCode("Call_script"), nullptr);
  EXPECT_EQ(FindOperationCode("call_script "), nullptr);
  EXPECT_EQ(FindOperationCode(""), nullptr);
}

// Although both kinds sit in one table, each search answers for its own part. The returned
// constant keeps its quotation marks, and two names may share a value, as villages_end and
// centers_end do.
TEST(VocabularyTest, ModuleConstantsAreSeparateFromOperations) {
  EXPECT_STREQ(FindModuleConstant("kingdoms_begin"), "\"fac_player_supporters_faction\"");
  EXPECT_STREQ(FindModuleConstant("villages_end"), "\"p_salt_mine\"");
  EXPECT_STREQ(FindModuleConstant("centers_end"), "\"p_salt_mine\"");
  EXPECT_EQ(FindModuleConstant("call_script"), nullptr);
  EXPECT_EQ(FindOperationCode("kingdoms_begin"), nullptr);
}

// The exact float comparisons hold because whole numbers of this size, even 100000000, have an
// exact float form. -40 has two names: either gives the number, but the number gives
// ti_on_scene_prop_init.
TEST(VocabularyTest, TriggerIntervals) {
  auto table = TriggerIntervalTable();
  EXPECT_STREQ(table.front().name, "ti_simulate_battle");
  EXPECT_EQ(table.front().value, -5.0f);
  EXPECT_STREQ(table.back().name, "ti_once");
  EXPECT_EQ(table.back().value, 100000000.0f);

  EXPECT_STREQ(FindIntervalName(-40.0f), "ti_on_scene_prop_init");
  EXPECT_EQ(FindIntervalByName("ti_on_init_scene_prop"), -40.0f);
  EXPECT_STREQ(FindIntervalName(-71.0f), "ti_on_order_issued");
  EXPECT_EQ(FindIntervalByName("ti_once"), 100000000.0f);
  EXPECT_EQ(FindIntervalName(-41.0f), nullptr);
  EXPECT_EQ(FindIntervalName(0.0f), nullptr);
  // A missing name gives an empty optional, since interval numbers may be negative and no float is
  // set aside to mean absent.
  EXPECT_EQ(FindIntervalByName("ti_unknown"), std::nullopt);
}

// A skill's number is its position, 0 to 41. An unknown name gives -1, which SkillName in turn
// answers with null.
TEST(VocabularyTest, Skills) {
  EXPECT_STREQ(SkillName(0), "skl_trade");
  EXPECT_STREQ(SkillName(36), "skl_ironflesh");
  EXPECT_STREQ(SkillName(41), "skl_reserved_18");
  EXPECT_EQ(SkillName(-1), nullptr);
  EXPECT_EQ(SkillName(42), nullptr);
  // Narrowed to 32 bits this argument would become 0 and return skl_trade, so the range check has
  // to come before any narrowing.
  EXPECT_EQ(SkillName(int64_t{1} << 32), nullptr);
  EXPECT_EQ(FindSkillNumber("skl_trade"), 0);
  EXPECT_EQ(FindSkillNumber("skl_reserved_18"), 41);
  EXPECT_EQ(FindSkillNumber("skl_unknown"), -1);
}

TEST(VocabularyTest, ConstantRowsAtEnds) {
  // A value with bit 63 alone has no positive int64_t form, so its row holds the type's minimum.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    const char* table_name;
    std::span<const ConstRow> table;
    size_t row;
    const char* name;
    int64_t value;
  };
  // A row number is not a value: in the game key table row 33 holds 30 and row 54 holds 51, so a
  // value cannot be used as an index.
  const Case cases[] = {
      {"register", RegisterTable(), 0, "reg0", 0},
      {"register", RegisterTable(), 65, "reg65", 65},
      {"string register", StringRegisterTable(), 0, "s0", 0},
      {"string register", StringRegisterTable(), 67, "s67", 67},
      {"position register", PositionRegisterTable(), 0, "pos0", 0},
      {"position register", PositionRegisterTable(), 63, "pos63", 63},
      {"position register", PositionRegisterTable(), 64, "pos_belfry_begin", 64},
      {"key code", KeyCodeTable(), 0, "key_1", 2},
      {"key code", KeyCodeTable(), 118, "key_xbox_rbumber", 250},
      {"key code", KeyCodeTable(), 119, "key_xbox_lbumber", 251},
      {"key code", KeyCodeTable(), 123, "key_xbox_lstick", 255},
      {"game key", GameKeyTable(), 0, "gk_move_forward", 0},
      {"game key", GameKeyTable(), 33, "gk_group0_hear", 30},
      {"game key", GameKeyTable(), 54, "gk_order_8", 51},
      {"attribute", AttributeTable(), 0, "ca_strength", 0},
      {"attribute", AttributeTable(), 3, "ca_charisma", 3},
      {"proficiency", ProficiencyTable(), 0, "wpt_one_handed_weapon", 0},
      {"proficiency", ProficiencyTable(), 6, "wpt_firearm", 6},
      {"item type", ItemTypeTable(), 0, "itp_type_horse", 1},
      {"item type", ItemTypeTable(), 19, "itp_type_book", 20},
      {"item constant", ItemConstantTable(), 0, "itp_type_horse", 1},
      {"item constant", ItemConstantTable(), 20, "itp_attach_armature", 3840},
      {"item constant", ItemConstantTable(), 178, "itcf_force_64_bits", kMin},
      {"item constant", ItemConstantTable(), 181, "ixmesh_inventory", 1152921504606846976},
      {"constant name", ConstantNameTable(), 0, "slot_item_is_checked", 0},
      {"constant name", ConstantNameTable(), 1184, "tf_undead", 2},
      {"constant name", ConstantNameTable(), 1211, "tf_scrollable_style_2", 131072},
      {"constant name", ConstantNameTable(), 1589, "imodbit_large_bag", 4398046511104},
  };
  for (const Case& c : cases) {
    ASSERT_LT(c.row, c.table.size()) << c.table_name;
    EXPECT_STREQ(c.table[c.row].name, c.name) << c.table_name << " row " << c.row;
    EXPECT_EQ(c.table[c.row].value, c.value) << c.table_name << " row " << c.row;
  }
}

TEST(VocabularyTest, ConstantSearches) {
  EXPECT_EQ(FindConstByName(RegisterTable(), "reg66"), nullptr);
  EXPECT_EQ(FindConstByName(StringRegisterTable(), "s68"), nullptr);
  // Value 64 does exist in this table, but its row is named pos_belfry_begin, so the regular
  // spelling finds nothing.
  EXPECT_EQ(FindConstByName(PositionRegisterTable(), "pos64"), nullptr);
  EXPECT_EQ(FindConstByName(PositionRegisterTable(), "pos65"), nullptr);

  // Row 33 also holds 30, under the name gk_group0_hear, so this pins which of the names sharing a
  // value is returned.
  const ConstRow* key = FindConstByValue(GameKeyTable(), 30);
  ASSERT_NE(key, nullptr);
  EXPECT_STREQ(key->name, "gk_infantry_hear");
  key = FindConstByValue(GameKeyTable(), 32);
  ASSERT_NE(key, nullptr);
  EXPECT_STREQ(key->name, "gk_cavalry_hear");
  // The string_view makes the comparison go by characters; two plain char pointers would be
  // compared by address.
  EXPECT_EQ(FindConstByValue(KeyCodeTable(), 3)->name, std::string_view("key_2"));
  EXPECT_EQ(FindConstByValue(KeyCodeTable(), 0), nullptr);

  // A name that occurs twice resolves to its first row.
  const ConstRow* slot = FindConstByName(ConstantNameTable(), "slot_agent_target_entry_point");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->value, 0);
  // Comparing addresses proves which row was returned. Row 36 has the same name with value 11, so
  // an 11 written under this name reads back as 0, the change the round-trip test counts as
  // duplicate_constant.
  EXPECT_EQ(slot, &ConstantNameTable()[25]);
  EXPECT_STREQ(ConstantNameTable()[36].name, "slot_agent_target_entry_point");
  EXPECT_EQ(ConstantNameTable()[36].value, 11);

  // A negative number is a valid value here, so absence is told by the null pointer and not by the
  // sign.
  const ConstRow* tactics = FindConstByName(ConstantNameTable(), "knows_tactics_8");
  ASSERT_NE(tactics, nullptr);
  EXPECT_EQ(tactics->value, std::numeric_limits<int64_t>::min());

  EXPECT_EQ(FindConstByName(ConstantNameTable(), "Slot_item_is_checked"), nullptr);
  EXPECT_EQ(FindConstByName(ItemConstantTable(), ""), nullptr);
}

TEST(VocabularyTest, SharedRowsAgree) {
  // The item constants must begin with the item types in the same order, since the rows are
  // compared by position. Row 20 is the first one beyond them.
  for (size_t i = 0; i < ItemTypeTable().size(); ++i) {
    EXPECT_STREQ(ItemConstantTable()[i].name, ItemTypeTable()[i].name) << i;
    EXPECT_EQ(ItemConstantTable()[i].value, ItemTypeTable()[i].value) << i;
  }
  // Just the presence of each skill name is required here; its value is not compared.
  for (size_t i = 0; i < SkillNameTable().size(); ++i) {
    const ConstRow* row = FindConstByName(ConstantNameTable(), SkillNameTable()[i]);
    ASSERT_NE(row, nullptr) << SkillNameTable()[i];
  }
  for (auto table : {AttributeTable(), ProficiencyTable()}) {
    for (const ConstRow& row : table) {
      // The search takes the first row of a name, so an earlier duplicate with another value would
      // fail here.
      const ConstRow* shared = FindConstByName(ConstantNameTable(), row.name);
      ASSERT_NE(shared, nullptr) << row.name;
      EXPECT_EQ(shared->value, row.value) << row.name;
    }
  }
}

}  // namespace
}  // namespace zce
