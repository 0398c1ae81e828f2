// meshes.txt: named meshes with their load transforms, and module_meshes.py.
// The record also carries an item's mesh name and mesh modifier.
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

class CModuleMesh : public CModuleObject {
 public:
  int32_t flags = 0;  // only bit 0 has a name
  std::string resource;
  double translation_x = 0.0;
  double translation_y = 0.0;
  double translation_z = 0.0;
  double rotation_x = 0.0;  // as read, no unit conversion
  double rotation_y = 0.0;
  double rotation_z = 0.0;
  double scale_x = 0.0;
  double scale_y = 0.0;
  double scale_z = 0.0;
  uint64_t mesh_modifier = 0;  // set by the item loader only
};

Loaded<CModuleMesh> LoadMeshes(const ConversionContext& context, const std::filesystem::path& path,
                               LoadMode mode);
WriteResult WriteMeshes(const CModuleDatabase& database, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path);

// ixmesh_carry, ixmesh_flying_ammo or ixmesh_inventory for those exact
// values, otherwise the unsigned decimal value.
std::string MeshModifierText(const CModuleMesh& mesh, const ModuleSystemNames* names = nullptr);

// Everything module_meshes.py holds before its first entry.
extern const std::string_view kMeshesPreamble;

}  // namespace zce
