// troops.txt: every troop of a module, and module_troops.py.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"
#include "model/wide_integer.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;
class ModuleSystemNames;

inline constexpr int kTroopInventorySlots = 64;
inline constexpr int kTroopProficiencies = 7;
inline constexpr int kTroopSkills = 42;

// A troop; parties and party templates also use it for their stacks, where
// only the index (troop index) and the stack fields are set.
class CModuleTroop : public CModuleObject {
 public:
  std::string name;         // display form
  std::string plural_name;  // display form
  std::string image;        // as read
  uint32_t flags = 0;
  uint32_t scene = 0;  // bits 0-15 scene index, bits 16-23 entry point
  int32_t faction = 0;
  std::vector<int32_t> inventory;  // item index per slot in file order, -1 for an empty slot
  std::vector<uint32_t> modifiers;  // item modifier word per slot (modifier index << 24)
  int32_t strength = 0;
  int32_t agility = 0;
  int32_t intelligence = 0;
  int32_t charisma = 0;
  int32_t level = 0;
  // one-handed, two-handed, polearm, archery, crossbow, throwing, firearm
  std::array<int32_t, kTroopProficiencies> proficiencies{};
  std::array<uint32_t, kTroopSkills> skills{};  // 0-15 each, in skill order
  int32_t upgrade_troop_1 = 0;  // 0: none
  int32_t upgrade_troop_2 = 0;
  WideInteger face_code_1 = WideInteger::Parse({}, 16);  // base 16, no digits until read
  WideInteger face_code_2 = WideInteger::Parse({}, 16);

  int32_t stack_flags = 0;
  int32_t stack_size = 0;     // member count, or a template stack's minimum
  int32_t stack_maximum = 0;  // a template stack's maximum
};

extern const std::string_view kTroopsPreamble;

Loaded<CModuleTroop> LoadTroops(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode mode);

// tf_male / tf_female / tf_undead (or 0x%X) and the tf_ flag names; the whole
// word in decimal when some bit has no name. With names, only the names the
// user's folder defines (see FlagNameDefined).
std::string TroopFlagText(uint32_t flags, const ModuleSystemNames* names = nullptr);

WriteResult WriteTroops(const CModuleDatabase& database, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
