// party_templates.txt: the templates parties are spawned from, and module_party_templates.py.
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

inline constexpr int kMaxTemplateStacks = 6;

class CModulePartyTemplate : public CModuleObject {
 public:
  std::string name;  // display form
  uint64_t flags = 0;  // laid out as party flags
  int32_t menu = 0;    // 0: none
  int32_t faction = 0;
  uint32_t personality = 0;
  // At most six: index = troop index, stack_size = minimum, stack_maximum, stack_flags.
  std::vector<CModuleTroop> stacks;
};

extern const std::string_view kPartyTemplatesPreamble;

Loaded<CModulePartyTemplate> LoadPartyTemplates(const ConversionContext& context, const std::filesystem::path& path,
                                                LoadMode mode);

// aggressiveness_ and courage_ names walked from the last table row to the
// first; the value in decimal when they do not cover it exactly.
std::string TemplatePersonalityText(uint32_t personality, const ModuleSystemNames* names = nullptr);

WriteResult WritePartyTemplates(const CModuleDatabase& database, ConversionContext& context,
                                const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
