// parties.txt: the parties on the map at the start of a game, and module_parties.py.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/entities/troops.h"
#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;
class ModuleSystemNames;

class CModuleParty : public CModuleObject {
 public:
  std::string name;  // as read
  // bits 0-7 map icon, 8-31 party flags, 48-55 goods, 56-63 gold in units of 20
  uint64_t flags = 0;
  int32_t menu = 0;            // 0: none
  int32_t party_template = 0;  // 0: none
  int32_t faction = 0;
  uint32_t personality = 0;
  uint32_t ai_behavior = 0;
  int32_t ai_target_party = 0;
  double initial_x = 0.0;  // as read, so "%f" gives the file's digits back
  double initial_y = 0.0;
  // Troop stacks: index = troop index, stack_size and stack_flags set. Only
  // a file count of 1 to 299 gives stacks.
  std::vector<CModuleTroop> stacks;
  double direction = 0.0;  // radians, as read
};

extern const std::string_view kPartiesPreamble;

Loaded<CModuleParty> LoadParties(const ConversionContext& context, const std::filesystem::path& path,
                                 LoadMode mode);

// pf_ names, bits with no name as one number, carries_goods(n) and
// carries_gold(n) of a party or template flag word (the icon byte is left
// out); 0 when nothing is set.
std::string PartyFlagText(uint64_t flags, const ModuleSystemNames* names = nullptr);
// PartyFlagText then the map icon's id; an icon with no map icon joins the
// number. Icon 0 is named only with name_icon_zero.
std::string PartyFlagWordText(uint64_t flags, const CModuleDatabase& database, bool name_icon_zero,
                              const ModuleSystemNames* names = nullptr);
// courage_ and aggressiveness_ names in table order, bits with no name as a
// number after them; 0 when none.
std::string PartyPersonalityText(uint32_t personality, const ModuleSystemNames* names = nullptr);
// ai_bhvr_ names, or the value in decimal when some bit has no name.
std::string AiBehaviorText(uint32_t ai_behavior, const ModuleSystemNames* names = nullptr);
// The party direction in degrees: the shortest decimal that the compiler
// (3.1415926 / 180 times the degrees, printed with "%f") turns back into the
// same text as radians.
std::string DirectionDegreesText(double radians);

WriteResult WriteParties(const CModuleDatabase& database, ConversionContext& context,
                         const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
