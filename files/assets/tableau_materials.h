// tableau_materials.txt: tableaus and the block that draws each, and
// module_tableau_materials.py.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "codec/block.h"
#include "codec/operations.h"
#include "files/write_result.h"
#include "model/context.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class BlockFinder;

class CModuleDatabase;

class CModuleTableauMaterial : public CModuleObject {
 public:
  int32_t flags = 0;
  std::string sample_material;
  int32_t width = 0;
  int32_t height = 0;
  int32_t mesh_min_x = 0;  // the game divides the bounds by 1000
  int32_t mesh_min_y = 0;
  int32_t mesh_max_x = 0;
  int32_t mesh_max_y = 0;
  StoredBlock operations;
};

Loaded<CModuleTableauMaterial> LoadTableauMaterials(const ConversionContext& context, const std::filesystem::path& path,
                                                    LoadMode mode);
// Every block of the file with its place, for an edit in place.
bool LocateTableauMaterialBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteTableauMaterials(const CModuleDatabase& database, ConversionContext& context,
                                  const std::filesystem::path& input_path, const std::filesystem::path& output_path);

// Everything module_tableau_materials.py holds before its first entry.
extern const std::string_view kTableauMaterialsPreamble;

}  // namespace zce
