#include "files/code/mission_templates.h"

#include <iterator>
#include <string>
#include <vector>

#include "codec/block.h"
#include "codec/format.h"
#include "codec/operations.h"
#include "codec/vocabulary.h"
#include "files/block_sites.h"
#include "files/code/triggers.h"
#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/output.h"
#include "model/text_out.h"
#include "model/thread_scratch.h"

namespace zce {

namespace {

// First of three parts. The disguise line that follows depends on the loaded items, so the
// preamble cannot be one constant.
constexpr std::string_view kPreamble =
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_animations import *\r\n"
    "from header_sounds import *\r\n"
    "from header_music import *\r\n"
    "from header_items import *\r\n"
    "from module_constants import *\r\n"
    "\r\n"
    "from header_skills import *\r\n"
    "from header_terrain_types import *\r\n"
    "from module_my_mod_set import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "# mission_templates is a list of mission template records. Each record holds six fields:\r\n"
    "#  1) Mission template id (text): the module system adds the prefix mt_ in front of it.\r\n"
    "#  2) Mission template flags: a number made of the mtf_ flags of header_mission_templates.\r\n"
    "#  3) Mission type: one of the mission types, or -1 for none; it decides which troops the\r\n"
    "#     player may talk to while the mission runs.\r\n"
    "#  4) Mission description text (text): underscores stand for blanks.\r\n"
    "#  5) List of spawn records (list): each one names the troops to spawn and their place.\r\n"
    "#     A spawn record holds six fields:\r\n"
    "#     5.1) Entry point number: the entry point of the scene where the troops appear.\r\n"
    "#     5.2) Spawn flags: mtef_ flags (where the troops come from, which team they join).\r\n"
    "#     5.3) Alter flags: af_ flags (which equipment slots the items of 5.6 replace).\r\n"
    "#     5.4) AI flags: a number that controls how the spawned agents behave.\r\n"
    "#     5.5) Number of troops to spawn at the entry point.\r\n"
    "#     5.6) List of equipment items to give the troops; at most 8 are allowed.\r\n"
    "#  6) List of triggers (list): triggers that run only while the mission is on;\r\n"
    "#     see module_triggers.py for the fields of a trigger.\r\n"
    "####################################################################################################################\r\n"
    "\r\n";

// Names items; written as is when the module has all four (see PilgrimLine).
constexpr std::string_view kPilgrimLine =
    "pilgrim_disguise = [itm_pilgrim_hood,itm_pilgrim_disguise,itm_practice_staff, itm_throwing_daggers]\r\n";
// Must name the same items in the same order as kPilgrimLine, which is written instead of the
// joined names when all of them are found.
constexpr std::string_view kPilgrimItems[] = {"itm_pilgrim_hood", "itm_pilgrim_disguise", "itm_practice_staff",
                                              "itm_throwing_daggers"};

// Leaves the mission_templates list open for the tuples that follow.
constexpr std::string_view kPreambleEnd =
    "af_castle_lord = af_override_horse | af_override_weapons| af_require_civilian\r\n"
    "\r\n"
    "mission_templates = [\r\n"
    "\r\n";

// The preamble's list of disguise items, holding only the items the module
// has: a name it lacks would stop the file before any template is read.
std::string PilgrimLine(const RecordListBase* items) {
  // With the hood and the staff alone the result is "pilgrim_disguise = [itm_pilgrim_hood,
  // itm_practice_staff]"; with none of the items the list is empty, but the name is still defined
  // for code that uses it.
  std::string names;
  size_t present = 0;
  for (std::string_view id : kPilgrimItems) {
    if (!FindById(items, id)) continue;
    if (!names.empty()) names += ", ";
    names += id;
    ++present;
  }
  // The full line is a constant because its blanks after the commas are uneven, which joining the
  // names would not give.
  if (present == std::size(kPilgrimItems)) return std::string(kPilgrimLine);
  return "pilgrim_disguise = [" + names + "]\r\n";
}

// Constant name rows with the prefix and a 32-bit value, in table order.
std::vector<ConstRow> FlagRows(std::string_view prefix) {
  std::vector<ConstRow> rows = RowsWithPrefix(ConstantNameTable(), {prefix});
  // The flag words are 32 bits wide, so a constant with higher bits cannot be part of one. A
  // negative value is dropped as well, since widening it to 64 bits sets the high half.
  std::erase_if(rows, [](const ConstRow& row) { return (static_cast<uint64_t>(row.value) >> 32) != 0; });
  return rows;
}

// A compiler of the single-file kind ends every consequence block with
// (neg|ge, -1, N), N the trigger's index in its template; written out it
// would be doubled on the next compile, so that final operation is left out.
// Process scripts add none: for such a folder it stays.
bool IsTriggerMarker(const CModuleCommand& command, int32_t trigger_index) {
  // The top bit stands for neg and 30 for ge. For the trigger with index 2, a last operation with
  // the parameters -1 and 2 is the marker, while -1 and 3 is an ordinary operation and is kept.
  constexpr uint32_t kNegGe = 0x80000000u | 30u;
  return command.opcode == kNegGe && command.parameter_count() == 2 && command.parameters[0] == -1 &&
         command.parameters[1] == trigger_index;
}

// Each operation is printed when the next one is read, so that the last one
// can be left out when it is the marker.
void PutConsequences(OutputFile& out, const CModuleTrigger& trigger, const CModuleDatabase& database,
                     ConversionContext& context) {
  if (!trigger.consequences) {
    out.put(BlockErrorLine(trigger.consequences.error, 2));
    return;
  }
  const bool keep_marker = context.module_system && context.module_system->Build().process_scripts;
  PutStatements(out, database, 2, context, [&](const OperationVisitor& visit) {
    CModuleCommand held;
    bool holding = false;
    VisitBlock(trigger.consequences, [&](const CModuleCommand& command) {
      if (holding) visit(held);
      held = command;
      holding = true;
    });
    if (holding && (keep_marker || !IsTriggerMarker(held, trigger.index))) visit(held);
  });
}

// Up to the opening of the trigger list.
void PutMissionHead(OutputFile& out, const CModuleMissionTemplate& mission, const CModuleDatabase& database,
                    ConversionContext& context) {
  const RecordListBase* items = database.items.get();
  out.put("(\r\n");
  out.put("\"").put(mission.id).put("\", ").putInt(mission.flags).put(", ").putInt(mission.mission_type).put(", \r\n");
  out.put("\"").put(mission.description).put("\",\r\n");
  out.put("[");
  if (mission.spawn_records) {
    for (const CModuleSpawnRecord& spawn : *mission.spawn_records) {
      out.put("(").putInt(spawn.entry_number).put(", ").put(SpawnFlagsText(spawn, context.module_system)).put(", ")
          .put(AlterFlagsText(spawn, context.module_system));
      out.put(", ").putInt(spawn.ai_flags).put(", ").putInt(spawn.troop_count).put(", [");
      bool first = true;
      if (spawn.equipment) {
        for (const CModuleObject& element : *spawn.equipment) {
          const CModuleObject* item = FindByIndex(items, element.index);
          if (!item) continue;  // not in the loaded items
          if (!first) out.put(", ");
          out.put(IdFileName(item->id));
          first = false;
        }
      }
      out.put("]),\r\n");
    }
  }
  out.put("],\r\n[\r\n");
}

constexpr std::string_view kMissionEnd = "\r\n],),\r\n\r\n";

void PutMissionTemplate(OutputFile& out, const CModuleMissionTemplate& mission, const CModuleDatabase& database,
                        ConversionContext& context) {
  PutMissionHead(out, mission, database, context);
  if (mission.triggers) {
    for (const CModuleTrigger& trigger : *mission.triggers) {
      out.put("    (");
      PutTriggerIntervals(out, trigger);
      out.put(", \r\n    [\r\n");
      PutBlock(out, trigger.conditions, database, 2, context);
      out.put("    ],\r\n    [\r\n");
      PutConsequences(out, trigger, database, context);
      out.put("    ]),\r\n\r\n");
    }
  }
  out.put(kMissionEnd);
}


}  // namespace

// Returns null only when no token is left at the start, which the caller takes as a template cut
// short. A record that ends later is returned with the remaining fields at their defaults.
std::unique_ptr<CModuleSpawnRecord> ReadSpawnRecord(TokenCursor& cursor, int32_t index) {
  if (!cursor.HasToken()) return nullptr;
  auto spawn = std::make_unique<CModuleSpawnRecord>();
  spawn->index = index;
  // The list follows the order of the numbers in the file, so it must not be rearranged to suit
  // the struct.
  for (int32_t* field : {&spawn->entry_number, &spawn->spawn_flags, &spawn->alter_flags, &spawn->ai_flags,
                         &spawn->troop_count}) {
    if (cursor.HasToken()) *field = cursor.NextInteger();
  }
  if (!cursor.HasToken()) return spawn;
  int32_t item_count = cursor.NextInteger();
  if (item_count <= 0) return spawn;
  spawn->equipment = std::make_unique<RecordList<CModuleObject>>();
  // The token test bounds the loop when the count is larger than what the file holds.
  for (int32_t i = 0; i < item_count && cursor.HasToken(); ++i) {
    int32_t number = cursor.NextInteger();
    // The skipped number still uses up one of the count: 3 followed by 12 0 7 reads all three
    // numbers and keeps 12 and 7.
    if (number <= 0) continue;  // no item
    auto item = std::make_unique<CModuleObject>();
    // Just the number is stored; PutMissionTemplate looks up the item by it when printing.
    item->index = number;
    spawn->equipment->Append(std::move(item));
  }
  return spawn;
}

namespace {

// The fields before the triggers and the trigger count (0 when it is
// missing); null when no token is left, or the spawn records are cut short.
std::unique_ptr<CModuleMissionTemplate> ReadMissionHead(TokenCursor& cursor, int32_t index, int32_t& trigger_count) {
  trigger_count = 0;
  if (!cursor.HasToken()) return nullptr;
  auto mission = std::make_unique<CModuleMissionTemplate>();
  mission->index = index;
  cursor.Next();  // the mst_ name
  mission->id = std::string(cursor.Next());
  if (!cursor.HasToken()) return mission;
  mission->flags = cursor.NextInteger();
  if (cursor.HasToken()) mission->mission_type = cursor.NextInteger();
  if (cursor.HasToken()) mission->description = std::string(cursor.Next());
  if (cursor.HasToken()) {
    int32_t spawn_count = cursor.NextInteger();
    if (spawn_count > 0) {
      mission->spawn_records = std::make_unique<RecordList<CModuleSpawnRecord>>();
      for (int32_t i = 0; i < spawn_count; ++i) {
        std::unique_ptr<CModuleSpawnRecord> spawn = ReadSpawnRecord(cursor, i);
        if (!spawn) return nullptr;
        mission->spawn_records->Append(std::move(spawn));
      }
    }
  }
  if (!cursor.HasToken()) return mission;
  trigger_count = cursor.NextInteger();
  return mission;
}

struct MissionChunk {
  std::string text;
};

// Prints a block as it is read, the consequences' marker left out as
// PutConsequences leaves it; false when it fails after its count.
bool PutBlockAsRead(OutputFile& out, TokenCursor& cursor, const CModuleDatabase& database,
                    ConversionContext& context, const int32_t* marker_of) {
  // Kept from block to block: most blocks are a few lines.
  std::string& chunk = ThreadScratch::Get<MissionChunk>().text;
  chunk.clear();
  StatementPrinter printer(database, 2, context);
  ErrorState error;
  CModuleCommand held;
  bool holding = false;
  auto print = [&](const CModuleCommand& command) {
    printer.Print(command, chunk);
    if (chunk.size() >= (1 << 16)) {
      out.put(chunk);
      chunk.clear();
    }
  };
  const bool present = VisitOperations(cursor, error, [&](const CModuleCommand& command) {
    if (out.Lost()) return;
    if (!marker_of) return print(command);
    if (holding) print(held);
    held = command;
    holding = true;
  });
  // An empty block, or one whose count cannot be read, prints nothing; one
  // that fails partway is printed again with its error line.
  if (!present) return error.line == 0;
  if (holding && !IsTriggerMarker(held, *marker_of)) print(held);
  if (!chunk.empty()) out.put(chunk);
  return true;
}

// The template printed as it is read; false when it is cut short or one of
// its blocks cannot be read: what it printed is then to be taken back.
bool PutMissionAsRead(OutputFile& out, TokenCursor& cursor, int32_t index, const CModuleDatabase& database,
                      ConversionContext& context) {
  int32_t trigger_count = 0;
  std::unique_ptr<CModuleMissionTemplate> mission = ReadMissionHead(cursor, index, trigger_count);
  if (!mission) return false;
  PutMissionHead(out, *mission, database, context);
  const bool keep_marker = context.module_system && context.module_system->Build().process_scripts;
  for (int32_t i = 0; i < trigger_count; ++i) {
    if (!cursor.HasToken()) return false;
    CModuleTrigger trigger;
    trigger.index = i;
    ReadIntervals(cursor, trigger);
    out.put("    (");
    PutTriggerIntervals(out, trigger);
    out.put(", \r\n    [\r\n");
    if (cursor.HasToken() && !PutBlockAsRead(out, cursor, database, context, nullptr)) return false;
    out.put("    ],\r\n    [\r\n");
    if (cursor.HasToken() && !PutBlockAsRead(out, cursor, database, context, keep_marker ? nullptr : &i)) return false;
    out.put("    ]),\r\n\r\n");
  }
  out.put(kMissionEnd);
  return true;
}

}  // namespace

std::unique_ptr<CModuleMissionTemplate> ReadMissionTemplate(TokenCursor& cursor, int32_t index, BlockKeep keep) {
  int32_t trigger_count = 0;
  std::unique_ptr<CModuleMissionTemplate> mission = ReadMissionHead(cursor, index, trigger_count);
  if (!mission) return nullptr;
  if (trigger_count > 0) {
    mission->triggers = std::make_unique<RecordList<CModuleTrigger>>();
    for (int32_t i = 0; i < trigger_count; ++i) {
      std::unique_ptr<CModuleTrigger> trigger = ReadTrigger(cursor, i, keep);
      if (!trigger) return nullptr;
      mission->triggers->Append(std::move(trigger));
    }
  }
  return mission;
}

Loaded<CModuleMissionTemplate> LoadMissionTemplates(const ConversionContext& context, const std::filesystem::path& path,
                                                    LoadMode mode) {
  const BlockKeep keep = mode == LoadMode::kFull ? BlockKeep::kOperations : BlockKeep::kCheck;
  return LoadRecords<CModuleMissionTemplate>(
      path, kMissionTemplatesLayout, context.code_page,
      [keep](TokenCursor& cursor, int32_t index) { return ReadMissionTemplate(cursor, index, keep); });
}

bool LocateMissionTemplateBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.Walk(path, kMissionTemplatesLayout, [&](TokenCursor& cursor, int32_t index) {
    std::unique_ptr<CModuleMissionTemplate> mission = ReadMissionTemplate(cursor, index, BlockKeep::kLocation);
    if (!mission) return false;
    if (mission->triggers) {
      for (const CModuleTrigger& trigger : *mission->triggers) {
        BlockPlace place{.record = index, .record_id = mission->id, .trigger = trigger.index};
        place.part = BlockPart::kConditions;
        finder.Add(place, trigger.conditions);
        place.part = BlockPart::kConsequences;
        finder.Add(place, trigger.consequences);
      }
    }
    return true;
  });
}

std::string SpawnFlagsText(const CModuleSpawnRecord& spawn, const ModuleSystemNames* names) {
  // Built once, on the first call. The rows come from the constant table and not from names, so
  // calls with different names can share them.
  static const std::vector<ConstRow> rows = FlagRows("mtef_");
  // The cast keeps a word with its top bit set positive: -2147483648 becomes 2147483648, which can
  // match a row's value.
  return FlagWordText(static_cast<uint32_t>(spawn.spawn_flags), rows, {}, names);
}

// Works as SpawnFlagsText does, with rows of its own for the equipment flags.
std::string AlterFlagsText(const CModuleSpawnRecord& spawn, const ModuleSystemNames* names) {
  static const std::vector<ConstRow> rows = FlagRows("af_");
  return FlagWordText(static_cast<uint32_t>(spawn.alter_flags), rows, {}, names);
}

// Each template is printed as it is read, held until it is whole. One cut
// short, one with a block that cannot be read and one too large to hold are
// taken back and read again: checked whole first (one cut short is left
// out), its blocks read a second time as they are printed.
WriteResult WriteMissionTemplates(const CModuleDatabase& database, ConversionContext& context,
                                  const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  constexpr size_t kMostHeld = size_t{4} << 20;
  std::string preamble(kPreamble);
  preamble += PilgrimLine(database.items.get());
  preamble += kPreambleEnd;
  return WriteRecordByRecord(
      input_path, kMissionTemplatesLayout, output_path, context, preamble,
      [&](OutputFile& out, TokenCursor& cursor, int32_t index) {
        const TokenCursor start = cursor;
        const RecordNotes notes = Notes();
        out.Hold(kMostHeld);
        if (PutMissionAsRead(out, cursor, index, database, context) && !out.Lost()) {
          out.Keep();
          return true;
        }
        out.TakeBack();
        cursor = start;
        Notes() = notes;
        std::unique_ptr<CModuleMissionTemplate> mission = ReadMissionTemplate(cursor, index, BlockKeep::kLocation);
        if (!mission) return false;
        PutMissionTemplate(out, *mission, database, context);
        return true;
      });
}

}  // namespace zce
