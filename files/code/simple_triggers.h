// simple_triggers.txt: interval plus operation block (the record, also
// embedded in other files, is in codec/block.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "codec/block.h"
#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class BlockFinder;

class CModuleDatabase;
struct ConversionContext;

// The writer prints each line as it reads it, without this: kFull keeps the
// blocks, the other modes (info's check) only check them.
Loaded<CModuleSimpleTrigger> LoadSimpleTriggers(const ConversionContext& context, const std::filesystem::path& path,
                                                LoadMode mode);

// Every block of the file with its place, for an edit in place.
bool LocateSimpleTriggerBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteSimpleTriggers(const CModuleDatabase& database, ConversionContext& context,
                                const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
