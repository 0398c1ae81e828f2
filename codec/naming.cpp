#include "codec/naming.h"

#include <array>
#include <charconv>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "codec/module_system.h"
#include "codec/vocabulary.h"
#include "model/text_reader.h"

namespace zce {
namespace {

bool Contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// Position parameters as bits: bit i set means parameter i holds a position register.
constexpr uint32_t kAllParameters = 0xFFFFFFFFu;

struct PositionOperation {
  std::string_view name;
  uint32_t parameters;
};

constexpr PositionOperation kPositionOperations[] = {
    {"mouse_get_position", 1u << 0},
    {"position_move_x", 1u << 0},
    {"position_move_y", 1u << 0},
    {"position_move_z", 1u << 0},
    {"position_rotate_x", 1u << 0},
    {"position_rotate_y", 1u << 0},
    {"position_rotate_z", 1u << 0},
    {"position_set_x", 1u << 0},
    {"position_set_y", 1u << 0},
    {"position_set_z", 1u << 0},
    {"position_rotate_x_floating", 1u << 0},
    {"position_rotate_y_floating", 1u << 0},
    {"position_set_scale_x", 1u << 0},
    {"position_set_scale_y", 1u << 0},
    {"position_set_scale_z", 1u << 0},
    {"party_get_position", 1u << 0},
    {"agent_get_speed", 1u << 0},
    {"agent_get_look_position", 1u << 0},
    {"agent_get_position", 1u << 0},
    {"agent_get_scripted_destination", 1u << 0},
    {"entry_point_get_position", 1u << 0},
    {"team_get_order_position", 1u << 0},
    {"prop_instance_get_position", 1u << 0},
    {"prop_instance_get_starting_position", 1u << 0},
    {"prop_instance_get_scale", 1u << 0},
    {"set_spawn_position", 1u << 0},
    {"mission_cam_get_position", 1u << 0},
    {"mission_cam_set_position", 1u << 0},
    {"mission_cam_animate_to_position", 1u << 0},
    {"mission_cam_animate_to_position_and_aperture", 1u << 0},

    {"play_sound_at_position", 1u << 1},
    {"position_get_x", 1u << 1},
    {"position_get_y", 1u << 1},
    {"position_get_z", 1u << 1},
    {"position_get_scale_x", 1u << 1},
    {"position_get_scale_y", 1u << 1},
    {"position_get_scale_z", 1u << 1},
    {"position_normalize_origin", 1u << 1},
    {"position_get_distance_to_terrain", 1u << 1},
    {"position_get_distance_to_ground_level", 1u << 1},
    {"overlay_set_size", 1u << 1},
    {"overlay_set_position", 1u << 1},
    {"overlay_set_area_size", 1u << 1},
    {"overlay_set_mesh_rotation", 1u << 1},
    {"show_item_details", 1u << 1},
    {"party_set_position", 1u << 1},
    {"party_set_ai_target_position", 1u << 1},
    {"agent_set_position", 1u << 1},
    {"agent_set_scripted_destination", 1u << 1},
    {"agent_set_look_target_position", 1u << 1},
    {"agent_set_scripted_destination_no_attack", 1u << 1},
    {"agent_start_running_away", 1u << 1},
    {"entry_point_set_position", 1u << 1},
    {"agent_is_in_line_of_sight", 1u << 1},
    {"prop_instance_set_position", 1u << 1},
    {"particle_system_add_new", 1u << 1},
    {"particle_system_burst", 1u << 1},
    {"particle_system_burst_no_sync", 1u << 1},

    {"overlay_animate_to_size", 1u << 2},
    {"overlay_animate_to_position", 1u << 2},
    {"show_item_details_with_modifier", 1u << 2},
    {"team_set_order_position", 1u << 2},
    {"prop_instance_add_particle_system", 1u << 2},
    {"set_game_menu_tableau_mesh", 1u << 2},

    {"get_angle_between_positions", (1u << 1) | (1u << 2)},
    {"get_distance_between_positions", (1u << 1) | (1u << 2)},
    {"get_distance_between_positions_in_meters", (1u << 1) | (1u << 2)},
    {"get_sq_distance_between_positions", (1u << 1) | (1u << 2)},
    {"get_sq_distance_between_positions_in_meters", (1u << 1) | (1u << 2)},
    {"get_sq_distance_between_position_heights", (1u << 1) | (1u << 2)},
    {"map_get_random_position_around_position", (1u << 1) | (1u << 2)},
    {"map_get_land_position_around_position", (1u << 1) | (1u << 2)},
    {"map_get_water_position_around_position", (1u << 1) | (1u << 2)},

    {"copy_position", kAllParameters},
    {"init_position", kAllParameters},
    {"get_trigger_object_position", kAllParameters},
    {"position_has_line_of_sight_to_position", kAllParameters},
    {"position_is_behind_position", kAllParameters},
    {"position_transform_position_to_parent", kAllParameters},
    {"position_transform_position_to_local", kAllParameters},
    {"position_copy_rotation", kAllParameters},
    {"position_copy_origin", kAllParameters},
    {"position_get_screen_projection", kAllParameters},
    {"position_set_z_to_ground_level", kAllParameters},
    {"get_scene_boundaries", kAllParameters},
    {"party_get_ai_target_position", kAllParameters},
};

bool IsPositionParameter(std::string_view name, int32_t index) {
  if (index < 0) return false;
  static const std::unordered_map<std::string_view, uint32_t> by_name = [] {
    std::unordered_map<std::string_view, uint32_t> map;
    for (const PositionOperation& op : kPositionOperations) map.emplace(op.name, op.parameters);
    return map;
  }();
  auto it = by_name.find(name);
  if (it != by_name.end()) {
    if (it->second == kAllParameters) return true;
    if (index < 32 && (it->second >> index) & 1u) return true;
  }
  return index == 1 && Contains(name, "position_get_rotation_around");
}

// An equality test (whole name) or a containment test, each at one index.
struct NameTest {
  std::string_view text;
  int32_t index;
  bool contains;
};

bool AnyTest(std::span<const NameTest> tests, std::string_view name, int32_t index) {
  for (const NameTest& test : tests) {
    if (test.index != index) continue;
    if (test.contains ? Contains(name, test.text) : name == test.text) return true;
  }
  return false;
}

struct TableRule {
  ParameterRule rule;
  std::span<const NameTest> tests;
};

constexpr NameTest kSkillTests[] = {
    {"troop_raise_skill", 1, false}, {"party_get_skill_level", 2, false}, {"store_skill_level", 1, false}};
constexpr NameTest kProficiencyTests[] = {{"store_proficiency_level", 2, false},
                                          {"troop_raise_proficiency", 1, false},
                                          {"troop_raise_proficiency_linear", 1, false}};
constexpr NameTest kAttributeTests[] = {{"store_attribute_level", 2, false}, {"troop_raise_attribute", 1, false}};
constexpr NameTest kColourTests[] = {
    {"display_debug_message", 1, false}, {"display_log_message", 1, false}, {"display_message", 1, false}};
constexpr NameTest kTroopSlotTests[] = {{"troop_set_slot", 1, false},
                                        {"troop_get_slot", 2, false},
                                        {"troop_slot_eq", 1, true},
                                        {"troop_slot_ge", 1, true}};
constexpr NameTest kPartySlotTests[] = {{"party_set_slot", 1, false},
                                        {"party_get_slot", 2, false},
                                        {"party_slot_eq", 1, true},
                                        {"party_slot_ge", 1, true}};
constexpr NameTest kItemSlotTests[] = {
    {"item_set_slot", 1, false}, {"item_get_slot", 2, false}, {"item_slot_eq", 1, true}, {"item_slot_ge", 1, true}};
constexpr NameTest kAgentSlotTests[] = {{"agent_set_slot", 1, false},
                                        {"agent_get_slot", 2, false},
                                        {"agent_slot_eq", 1, true},
                                        {"agent_slot_ge", 1, true}};
constexpr NameTest kFactionSlotTests[] = {{"faction_set_slot", 1, false},
                                          {"faction_get_slot", 2, false},
                                          {"faction_slot_eq", 1, true},
                                          {"faction_slot_ge", 1, true}};
constexpr NameTest kPartyTemplateSlotTests[] = {{"party_template_set_slot", 1, false},
                                                {"party_template_get_slot", 2, false},
                                                {"party_template_slot_eq", 1, true},
                                                {"party_template_slot_ge", 1, true}};

const TableRule kTableRules[] = {
    {ParameterRule::kSkill, kSkillTests},
    {ParameterRule::kProficiency, kProficiencyTests},
    {ParameterRule::kAttribute, kAttributeTests},
    {ParameterRule::kColour, kColourTests},
    {ParameterRule::kTroopSlot, kTroopSlotTests},
    {ParameterRule::kPartySlot, kPartySlotTests},
    {ParameterRule::kItemSlot, kItemSlotTests},
    {ParameterRule::kAgentSlot, kAgentSlotTests},
    {ParameterRule::kFactionSlot, kFactionSlotTests},
    {ParameterRule::kPartyTemplateSlot, kPartyTemplateSlotTests},
};

// Slot rules in ParameterRule order from kTroopSlot.
constexpr int kSlotRules = 6;
const std::array<std::array<std::string_view, 4>, kSlotRules> kSlotPrefixes = {{
    {"slot_troop_", "slot_lady_", "slot_lord_"},
    {"slot_party_", "slot_town_", "slot_center_", "slot_village_"},
    {"slot_item_"},
    {"slot_agent_"},
    {"slot_faction_"},
    {"slot_party_template_"},
}};

using SlotMaps = std::array<std::unordered_map<int64_t, const char*>, kSlotRules>;

// First row (in the rows' order) with the value and one of the rule's
// prefixes. A name given different values by the rows is left out: Python
// keeps the last one, so printing it for an earlier value would change the
// number.
SlotMaps BuildSlotMaps(std::span<const ConstRow> rows) {
  std::unordered_map<std::string_view, int64_t> first_value;
  std::unordered_set<std::string_view> ambiguous;
  for (const ConstRow& row : rows) {
    auto [it, added] = first_value.emplace(row.name, row.value);
    if (!added && it->second != row.value) ambiguous.insert(row.name);
  }
  SlotMaps result;
  for (const ConstRow& row : rows) {
    std::string_view name = row.name;
    if (ambiguous.contains(name)) continue;
    for (int r = 0; r < kSlotRules; ++r) {
      for (std::string_view prefix : kSlotPrefixes[r]) {
        if (!prefix.empty() && name.starts_with(prefix)) {
          result[r].emplace(row.value, row.name);  // keeps the first row
          break;
        }
      }
    }
  }
  return result;
}

// Built once for the constant name table, and once for each set of the
// user's names that gets installed.
const char* FindSlotName(int slot_rule, int64_t value) {
  static const SlotMaps built_in = BuildSlotMaps(ConstantNameTable());
  const SlotMaps* maps = &built_in;
  if (const ModuleSystemNames* user = ActiveModuleSystemNames()) {
    // Per thread, rebuilt when other names are installed: threads share nothing.
    thread_local SlotMaps user_maps;
    thread_local uint64_t user_generation = 0;
    if (user_generation != user->Generation()) {
      user_maps = BuildSlotMaps(user->ConstantSearchRows());
      user_generation = user->Generation();
    }
    maps = &user_maps;
  }
  auto it = (*maps)[slot_rule].find(value);
  return it == (*maps)[slot_rule].end() ? nullptr : it->second;
}

void AppendUnlessNull(std::string& out, const char* name, std::string_view number_text) {
  if (name) {
    out += name;
  } else {
    out += number_text;
  }
}

}  // namespace

ParameterRule ParameterRuleFor(std::string_view name, int32_t index) {
  if (name.starts_with("str_")) return index == 0 ? ParameterRule::kStringRegister : ParameterRule::kNone;
  if (index == 0 && (Contains(name, "game_key_is_down") || Contains(name, "game_key_clicked"))) {
    return ParameterRule::kGameKey;
  }
  if (index == 0 && (Contains(name, "key_is_down") || Contains(name, "key_clicked") || Contains(name, "omit_key_once"))) {
    return ParameterRule::kKey;
  }
  for (const TableRule& rule : kTableRules) {
    if (AnyTest(rule.tests, name, index)) return rule.rule;
  }
  if (IsPositionParameter(name, index)) return ParameterRule::kPosition;
  return ParameterRule::kNone;
}

void AppendNamedNumber(std::string& out, ParameterRule rule, std::string_view text) {
  switch (rule) {
    case ParameterRule::kNone:
      out += text;
      return;
    case ParameterRule::kStringRegister:
      out += 's';
      out += text;
      return;
    case ParameterRule::kGameKey:
    case ParameterRule::kKey: {
      const ConstRow* row = FindConstByValue(rule == ParameterRule::kKey ? KeyCodeTable() : GameKeyTable(),
                                             static_cast<int64_t>(IntegerRule(text)));
      AppendUnlessNull(out, row ? row->name : nullptr, text);
      return;
    }
    case ParameterRule::kSkill:
      AppendUnlessNull(out, SkillName(IntegerRule(text)), text);
      return;
    case ParameterRule::kProficiency:
    case ParameterRule::kAttribute: {
      std::span<const ConstRow> table = rule == ParameterRule::kProficiency ? ProficiencyTable() : AttributeTable();
      int32_t number = IntegerRule(text);
      bool in_range = number >= 0 && static_cast<size_t>(number) < table.size();
      AppendUnlessNull(out, in_range ? table[static_cast<size_t>(number)].name : nullptr, text);
      return;
    }
    case ParameterRule::kColour: {
      uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(ParseInt64(text)));
      char buffer[16];
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, low, 16);
      out += "0x";
      for (char* p = buffer; p < end; ++p) out += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
      return;
    }
    case ParameterRule::kTroopSlot:
    case ParameterRule::kPartySlot:
    case ParameterRule::kItemSlot:
    case ParameterRule::kAgentSlot:
    case ParameterRule::kFactionSlot:
    case ParameterRule::kPartyTemplateSlot: {
      int slot_rule = static_cast<int>(rule) - static_cast<int>(ParameterRule::kTroopSlot);
      AppendUnlessNull(out, FindSlotName(slot_rule, static_cast<int64_t>(IntegerRule(text))), text);
      return;
    }
    case ParameterRule::kPosition:
      if (text == "64") {
        out += "pos_belfry_begin";
      } else {
        out += "pos";
        out += text;
      }
      return;
  }
  out += text;
}

std::string NameParameter(std::string_view operation_name, int32_t parameter_index, const CModuleDatabase& /*database*/,
                          std::string_view operand_text) {
  if (!IsNumber(operand_text)) return std::string(operand_text);
  std::string out;
  AppendNamedNumber(out, ParameterRuleFor(operation_name, parameter_index), operand_text);
  return out;
}

}  // namespace zce
