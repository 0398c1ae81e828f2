// factions.txt: the factions of a module, and module_factions.py.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;
class ModuleSystemNames;

class CModuleFaction : public CModuleObject {
 public:
  std::string name;  // as read, underscores kept
  uint32_t flags = 0;  // bit 0: always hide label; bits 8-15: 100 minus the maximum player rating
  double coherence = 0.0;  // relation towards itself
  // Relation towards each faction, position = faction index; full mode only.
  std::vector<double> relations;
  uint32_t color = 0xAAAAAA;  // 0xRRGGBB
};

extern const std::string_view kFactionsPreamble;

Loaded<CModuleFaction> LoadFactions(const ConversionContext& context, const std::filesystem::path& path,
                                    LoadMode mode);

// ff_always_hide_label and max_player_rating(n), or 0.
std::string FactionFlagText(uint32_t flags, const ModuleSystemNames* names = nullptr);

WriteResult WriteFactions(const CModuleDatabase& database, ConversionContext& context,
                          const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
