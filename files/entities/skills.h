// skills.txt: the skills of a module, and module_skills.py.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;
class ModuleSystemNames;

class CModuleSkill : public CModuleObject {
 public:
  std::string name;         // display form
  std::string description;  // display form
  int32_t flags = 0;  // bits 0-1 base attribute, 0x10 effects party, 0x100 inactive
  int32_t maximum_level = 0;
};

extern const std::string_view kSkillsPreamble;

Loaded<CModuleSkill> LoadSkills(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode mode);

// sf_base_att_str/agi/int/cha, then |sf_effects_party and |sf_inactive.
std::string SkillFlagText(int32_t flags, const ModuleSystemNames* names = nullptr);

WriteResult WriteSkills(const CModuleDatabase& database, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
