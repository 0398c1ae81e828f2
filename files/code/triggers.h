// triggers.txt: global triggers with three intervals and two blocks; mission
// templates carry lists of the same triggers.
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
#include "model/token_cursor.h"

namespace zce {

class BlockFinder;

class CModuleDatabase;
class OutputFile;

class CModuleTrigger : public CModuleObject {
 public:
  double check_interval = 0.0;
  double delay_interval = 0.0;
  double rearm_interval = 0.0;  // ti_once: never re-armed
  StoredBlock conditions;
  StoredBlock consequences;
};

// Names only: blocks checked, not kept (triggers have no names).
Loaded<CModuleTrigger> LoadTriggers(const ConversionContext& context, const std::filesystem::path& path,
                                    LoadMode mode);
// One trigger from a token stream; null when no token is left.
std::unique_ptr<CModuleTrigger> ReadTrigger(TokenCursor& cursor, int32_t index,
                                            BlockKeep keep = BlockKeep::kOperations);
// The three interval tokens that begin a trigger, those present.
void ReadIntervals(TokenCursor& cursor, CModuleTrigger& trigger);
// The three intervals: "a, b, c".
void PutTriggerIntervals(OutputFile& out, const CModuleTrigger& trigger);

// Every block of the file with its place, for an edit in place.
bool LocateTriggerBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteTriggers(const CModuleDatabase& database, ConversionContext& context,
                          const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
