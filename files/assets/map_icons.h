// map_icons.txt: the icons of the world map with their simple triggers, and
// module_map_icons.py.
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

// The file stores the name without prefix; id is "icon_" + name.
class CModuleMapIcon : public CModuleObject {
 public:
  std::string name;  // full mode only
  std::string mesh;
  int32_t flags = 0;  // only bit 0 has a name
  double scale = 0.0;
  int32_t sound = 0;  // sound number, 0 for none
  double offset_x = 0.0;
  double offset_y = 0.0;
  double offset_z = 0.0;
  // The offsets were written "0 0 0", the compiler's form for offsets left out.
  bool offsets_left_out = false;
  std::unique_ptr<RecordList<CModuleSimpleTrigger>> triggers;  // absent without triggers
};

Loaded<CModuleMapIcon> LoadMapIcons(const ConversionContext& context, const std::filesystem::path& path,
                                    LoadMode mode);
// Every block of the file with its place, for an edit in place.
bool LocateMapIconBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteMapIcons(const CModuleDatabase& database, ConversionContext& context,
                          const std::filesystem::path& input_path, const std::filesystem::path& output_path);

// banner_scale, avatar_scale or the scale with "%f".
std::string MapIconScaleText(double scale);

// Everything module_map_icons.py holds before its first entry.
extern const std::string_view kMapIconsPreamble;

}  // namespace zce
