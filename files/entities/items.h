// item_kinds1.txt: every item kind of the module, and module_items.py.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "codec/block.h"
#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"
#include "model/wide_integer.h"

namespace zce {

class BlockFinder;

class CModuleDatabase;
struct ConversionContext;
class ModuleSystemNames;
class CModuleMesh;
class CModuleFaction;

// Several stats share one field with another item type's stat: head armor is
// also food quality, leg armor accuracy, speed rating horse maneuver, missile
// speed shoot speed / horse speed / shield height, weapon length horse scale /
// shield width.
class CModuleItem : public CModuleObject {
 public:
  CModuleItem();
  ~CModuleItem() override;

  int32_t item_type = 0;  // low 8 bits of the flags
  WideInteger flags;
  std::unique_ptr<RecordList<CModuleMesh>> meshes;  // mesh name and mesh modifier only
  std::string name;                                 // as read, underscores kept
  WideInteger capabilities;
  int32_t price = 0;
  WideInteger modifier_bits;
  double weight = 0.0;
  int32_t abundance = 0;
  int32_t head_armor = 0;
  int32_t body_armor = 0;
  int32_t leg_armor = 0;
  int32_t difficulty = 0;
  int32_t hit_points = 0;
  int32_t speed_rating = 0;
  int32_t missile_speed = 0;
  int32_t weapon_length = 0;
  int32_t max_ammo = 0;
  int32_t thrust_damage = 0;  // amount in bits 0-7, 0x100 pierce, 0x200 blunt
  int32_t swing_damage = 0;
  std::unique_ptr<RecordList<CModuleSimpleTrigger>> triggers;  // absent without triggers
  std::unique_ptr<RecordList<CModuleFaction>> factions;        // only the index is set
};

inline constexpr uint32_t kDamagePierce = 0x100;
inline constexpr uint32_t kDamageBlunt = 0x200;
inline int32_t DamageAmount(int32_t field) { return field & 0xff; }
// "blunt", "pierce" or "cut".
const char* DamageTypeName(int32_t field);

// Every field, or in LoadMode::kNamesOnly the index and id only; the trigger
// blocks are only checked, never kept: the database keeps no blocks.
Loaded<CModuleItem> LoadItems(const ConversionContext& context, const std::filesystem::path& path,
                              LoadMode mode);
// Every block of the file with its place, for an edit in place.
bool LocateItemBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteItems(const CModuleDatabase& database, ConversionContext& context,
                       const std::filesystem::path& input_path, const std::filesystem::path& output_path);

std::string ItemFlagText(const CModuleItem& item, const ModuleSystemNames* names = nullptr);
std::string ItemCapabilityText(const CModuleItem& item);
std::string ItemModifierText(const CModuleItem& item, const ModuleSystemNames* names = nullptr);
std::string ItemStatText(const CModuleItem& item);

// Everything module_items.py holds before its first entry.
extern const std::string_view kItemsPreamble;

}  // namespace zce
