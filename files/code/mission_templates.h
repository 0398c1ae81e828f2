// mission_templates.txt: mission templates with their spawn records and triggers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "files/code/triggers.h"
#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"
#include "model/token_cursor.h"

namespace zce {

class BlockFinder;

class CModuleDatabase;
struct ConversionContext;
class ModuleSystemNames;

class CModuleSpawnRecord : public CModuleObject {
 public:
  int32_t entry_number = 0;
  int32_t spawn_flags = 0;  // mtef_
  int32_t alter_flags = 0;  // af_
  int32_t ai_flags = 0;
  int32_t troop_count = 0;
  // Extra items: each element's index is an item number.
  std::unique_ptr<RecordList<CModuleObject>> equipment;
};

// id is the template id without the mt_ prefix.
class CModuleMissionTemplate : public CModuleObject {
 public:
  int32_t flags = 0;
  int32_t mission_type = -1;
  std::string description;  // as stored, underscores for blanks
  std::unique_ptr<RecordList<CModuleSpawnRecord>> spawn_records;
  std::unique_ptr<RecordList<CModuleTrigger>> triggers;
};

// Names only: every field is still read (the file is a token stream), the
// trigger blocks checked, not kept.
Loaded<CModuleMissionTemplate> LoadMissionTemplates(const ConversionContext& context, const std::filesystem::path& path,
                                                    LoadMode mode);
// Null when no token is left or the template is cut short.
std::unique_ptr<CModuleMissionTemplate> ReadMissionTemplate(TokenCursor& cursor, int32_t index,
                                                            BlockKeep keep = BlockKeep::kOperations);
std::unique_ptr<CModuleSpawnRecord> ReadSpawnRecord(TokenCursor& cursor, int32_t index);

std::string SpawnFlagsText(const CModuleSpawnRecord& spawn, const ModuleSystemNames* names = nullptr);
std::string AlterFlagsText(const CModuleSpawnRecord& spawn, const ModuleSystemNames* names = nullptr);

// Every block of the file with its place, for an edit in place.
bool LocateMissionTemplateBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteMissionTemplates(const CModuleDatabase& database, ConversionContext& context,
                                  const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
