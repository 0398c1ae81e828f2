/*
 * Checks how a parameter's number becomes a readable name, given the operation and the parameter's
 * place in it. Table rows go through Check to NameParameter, which also gets the module system of
 * the fixture's context_ and returns either a name such as pos1 or the text it was given. The
 * tables set places that have a rule beside places that have none, so a rule that spreads to a
 * neighbouring parameter shows up as a failure. One test needs no fixture: it compares the bulk
 * rule lookup with the lookup for a single parameter.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "codec/naming.h"
#include "codec/operations.h"
#include "codec/vocabulary.h"
#include "codec/render.h"
#include "codec_fixture.h"

namespace zce {
namespace {

// Where no rule applies, expected repeats text, as for position_move_x #1 with 100.
struct NameCase {
  const char* operation;
  int32_t index;
  const char* text;
  const char* expected;
};

class NamingTest : public codec_test::CodecTest {
 protected:
  // A mismatch does not stop the loop, so the streamed operation, index and text are what tell the
  // failing row.
  void Check(const NameCase* begin, const NameCase* end) {
    for (const NameCase* c = begin; c != end; ++c) {
      EXPECT_EQ(NameParameter(c->operation, c->index, c->text, context_.module_system), c->expected)
          << c->operation << " #" << c->index << " " << c->text;
    }
  }
};

// An operation's rules are found for all its parameters at once: each as the
// rule for that one parameter, for every operation we name and a few more.
TEST(ParameterRules, AllAtOnceAsOneByOne) {
  std::vector<std::string> names = {"str_store_string", "neg|position_get_x", "key_is_down", "", "x"};
  for (const TextPair& row : OperationRows()) names.push_back(row.name);
  for (const std::string& name : names) {
    // Made anew for each name, so a rule left from the name before cannot pass for one of this
    // name.
    std::array<ParameterRule, kMaxParameters> rules{};
    ParameterRulesFor(name, rules);
    for (size_t i = 0; i < rules.size(); ++i) {
      EXPECT_EQ(rules[i], ParameterRuleFor(name, static_cast<int32_t>(i))) << name << " #" << i;
    }
  }
}

TEST_F(NamingTest, PositionRegisters) {
  // position_get_x leaves #0 a number and names #1, while position_move_x does the reverse. 64
  // needs its own name because the parser refuses pos64 but reads pos_belfry_begin as 64.
  const NameCase cases[] = {
      {"copy_position", 0, "1", "pos1"},
      {"copy_position", 1, "2", "pos2"},
      {"copy_position", 0, "64", "pos_belfry_begin"},
      {"copy_position", 1, "0", "pos0"},
      {"copy_position", 5, "7", "pos7"},  // every parameter
      {"position_move_x", 0, "1", "pos1"},
      {"position_move_x", 1, "100", "100"},
      {"position_get_x", 0, "1", "1"},
      {"position_get_x", 1, "2", "pos2"},
      {"team_set_order_position", 2, "3", "pos3"},
      {"team_set_order_position", 1, "3", "3"},
      {"get_distance_between_positions", 0, "1", "1"},
      {"get_distance_between_positions", 1, "1", "pos1"},
      {"get_distance_between_positions", 2, "2", "pos2"},
      {"position_get_rotation_around_z", 1, "4", "pos4"},
      {"neg|position_get_rotation_around_x", 1, "4", "pos4"},  // containment test
      {"neg|copy_position", 0, "1", "1"},                      // equality test
      {"party_get_ai_target_position", 1, "2", "pos2"},
      {"position_set_x", 0, "-1", "pos-1"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST_F(NamingTest, RegistersKeysSkillsAndColours) {
  // The operation picks the table: 30 is key_a for key_is_down but gk_infantry_hear for
  // game_key_clicked. A number the table lacks, such as key 300 or skill 42, stays as it is.
  // Colours become hex: 16711680 is 255 * 65536, thus 0xFF0000.
  const NameCase cases[] = {
      {"str_store_troop_name", 0, "1", "s1"},
      {"str_store_troop_name", 1, "2", "2"},
      {"str_store_party_name_link", 0, "3", "s3"},
      {"str_store_string", 1, "64", "64"},  // str_ stops the search at other indexes
      {"key_clicked", 0, "57", "key_space"},
      {"key_clicked", 0, "300", "300"},
      {"key_is_down", 1, "57", "57"},
      {"omit_key_once", 0, "1", "key_escape"},
      {"neg|key_is_down", 0, "30", "key_a"},
      {"game_key_clicked", 0, "30", "gk_infantry_hear"},
      {"game_key_is_down", 0, "0", "gk_move_forward"},
      {"game_key_clicked", 0, "57", "57"},  // no game key: the key table is not tried
      {"store_skill_level", 1, "24", "skl_riding"},
      {"store_skill_level", 1, "42", "42"},
      {"store_skill_level", 1, "-1", "-1"},
      {"store_skill_level", 2, "24", "24"},
      {"troop_raise_skill", 1, "36", "skl_ironflesh"},
      {"party_get_skill_level", 2, "0", "skl_trade"},
      {"neg|store_skill_level", 1, "24", "24"},
      {"store_proficiency_level", 2, "6", "wpt_firearm"},
      {"troop_raise_proficiency_linear", 1, "0", "wpt_one_handed_weapon"},
      {"troop_raise_proficiency", 1, "7", "7"},
      {"store_attribute_level", 2, "3", "ca_charisma"},
      {"troop_raise_attribute", 1, "4", "4"},
      {"display_message", 1, "16711680", "0xFF0000"},
      {"display_log_message", 1, "0", "0x0"},
      {"display_debug_message", 1, "-1", "0xFFFFFFFF"},
      {"display_message", 1, "4294967297", "0x1"},  // low 32 bits
      {"display_message", 0, "16711680", "16711680"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST_F(NamingTest, SlotNames) {
  // The slot is #1 when setting or comparing and #2 when getting. The operation also picks the
  // prefixes, so 30 is slot_troop_spouse for a troop and slot_party_commander_party for a party.
  const NameCase cases[] = {
      {"troop_set_slot", 1, "30", "slot_troop_spouse"},  // first row with the value and a troop prefix
      {"troop_set_slot", 1, "40", "slot_lady_used_tournament"},
      {"troop_set_slot", 1, "9999", "9999"},
      {"troop_set_slot", 2, "30", "30"},
      {"troop_get_slot", 2, "30", "slot_troop_spouse"},
      {"neg|troop_slot_eq", 1, "30", "slot_troop_spouse"},
      {"this_or_next|troop_slot_ge", 1, "30", "slot_troop_spouse"},
      {"neg|troop_set_slot", 1, "30", "30"},
      {"party_set_slot", 1, "30", "slot_party_commander_party"},
      {"party_set_slot", 1, "7", "slot_town_lord"},
      {"party_get_slot", 2, "1", "slot_party_template_num_killed"},  // "slot_party_" also begins it
      {"item_set_slot", 1, "0", "slot_item_is_checked"},
      {"agent_get_slot", 2, "1", "slot_agent_target_x_pos"},
      {"faction_slot_eq", 1, "4", "slot_faction_ai_state"},
      {"party_template_set_slot", 1, "1", "slot_party_template_num_killed"},
      {"scene_set_slot", 1, "1", "1"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST_F(NamingTest, OnlyPlainNumbersAreRenamed) {
  // A prefix put before a register or a quoted id would make a different parameter, so these come
  // back unchanged. 1.5 does count as a number and gets its s.
  const NameCase cases[] = {
      {"copy_position", 0, "reg5", "reg5"},
      {"copy_position", 0, "\"trp_player\"", "\"trp_player\""},
      {"str_store_troop_name", 0, "\"$x\"", "\"$x\""},
      {"key_clicked", 0, "57x", "57x"},
      {"copy_position", 0, "", ""},
      {"str_clear", 0, "1.5", "s1.5"},
  };
  Check(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace zce
