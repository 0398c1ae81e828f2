// quests.txt: the quests of a module, and module_quests.py.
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

class CModuleQuest : public CModuleObject {
 public:
  int32_t flags = 0;  // bit 0: show progression; bit 1: random quest
  std::string name;         // display form
  std::string description;  // display form
};

extern const std::string_view kQuestsPreamble;

Loaded<CModuleQuest> LoadQuests(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode mode);

// qf_show_progression and qf_random_quest, or 0.
std::string QuestFlagText(int32_t flags, const ModuleSystemNames* names = nullptr);

WriteResult WriteQuests(const CModuleDatabase& database, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
