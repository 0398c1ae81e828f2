// scene_props.txt: scene props with their simple triggers, and
// module_scene_props.py.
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

namespace zce {

class BlockFinder;

class CModuleDatabase;
struct ConversionContext;
class ModuleSystemNames;

class CModuleSceneProp : public CModuleObject {
 public:
  uint64_t flags = 0;  // hit points in bits 20-27, use time in bits 28-35
  std::string mesh;
  std::string physics_object;
  std::unique_ptr<RecordList<CModuleSimpleTrigger>> triggers;  // absent without triggers
};

Loaded<CModuleSceneProp> LoadSceneProps(const ConversionContext& context, const std::filesystem::path& path,
                                        LoadMode mode);
// Every block of the file with its place, for an edit in place.
bool LocateScenePropBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteSceneProps(const CModuleDatabase& database, ConversionContext& context,
                            const std::filesystem::path& input_path, const std::filesystem::path& output_path);

// sokf_ names, then spr_hit_points(n) and spr_use_time(n), joined with "|";
// the unsigned number when none of these applies.
std::string ScenePropFlagText(uint64_t flags, const ModuleSystemNames* names = nullptr);

// Everything module_scene_props.py holds before its first entry.
extern const std::string_view kScenePropsPreamble;

}  // namespace zce
