// scripts.txt: named operation blocks that other blocks call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

// id is stored without the script_ prefix that references add.
class CModuleScript : public CModuleObject {
 public:
  int32_t value = 0;  // the number after the id; never printed
  StoredBlock block;
};

Loaded<CModuleScript> LoadScripts(const ConversionContext& context, const std::filesystem::path& path,
                                  LoadMode mode);

// Every block of the file with its place, for an edit in place.
bool LocateScriptBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteScripts(const CModuleDatabase& database, ConversionContext& context,
                         const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
