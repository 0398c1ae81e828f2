// simple_triggers.txt: interval plus operation block (the record, also
// embedded in other files, is in codec/block.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "codec/block.h"
#include "model/record.h"
#include "model/text_reader.h"

namespace zce {

class BlockFinder;

class CModuleDatabase;
struct ConversionContext;

// Only info's check reads the file this way (the writer prints each line as
// it reads it), so the blocks are checked, not kept, unless keep asks.
std::unique_ptr<RecordList<CModuleSimpleTrigger>> LoadSimpleTriggers(const ConversionContext& context,
                                                                     const std::filesystem::path& path,
                                                                     LoadFailure* failure = nullptr,
                                                                     BlockKeep keep = BlockKeep::kCheck);

// Every block of the file with its place, for an edit in place.
bool LocateSimpleTriggerBlocks(const std::filesystem::path& path, BlockFinder& finder);

bool WriteSimpleTriggers(const CModuleDatabase& database, ConversionContext& context,
                         const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
