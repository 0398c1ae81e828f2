// scenes.txt: the module's scenes, and module_scenes.py.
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

class CModuleScene : public CModuleObject {
 public:
  uint32_t flags = 0;
  std::string name;
  std::string mesh;
  std::string outer_terrain;  // empty when the record has none
  std::string body;
  double min_x = 0.0;
  double min_y = 0.0;
  double max_x = 0.0;
  double max_y = 0.0;
  double water_level = 0.0;
  std::string terrain_code;
  std::vector<int32_t> passages;      // scene numbers; 100000 is the exit
  std::vector<int32_t> chest_troops;  // troop numbers
};

Loaded<CModuleScene> LoadScenes(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode mode);
WriteResult WriteScenes(const CModuleDatabase& database, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path);

// sf_ names joined with "|", or the unsigned number when a bit has no name.
std::string SceneFlagText(uint32_t flags, const ModuleSystemNames* names = nullptr);

// Everything module_scenes.py holds before its first entry.
extern const std::string_view kScenesPreamble;

}  // namespace zce
