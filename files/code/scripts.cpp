/*
 * Reads script records of the form id, number, block, and hands them on as objects, as block
 * locations or as printed Python tuples. ParseFull serves loading and locating, with the BlockKeep
 * value deciding what remains of the block. Writing repeats the same token order by itself,
 * because it prints the block while reading it and builds no CModuleScript. A change to the
 * record's fields therefore has to be made in both places.
 */
#include "files/code/scripts.h"

#include "codec/block.h"
#include "codec/format.h"
#include "files/block_sites.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/output.h"
#include "model/record_parse.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

namespace {

// The list is left open at the end; each record printed after it brings its own closing bracket
// and comma.
constexpr std::string_view kPreamble =
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from module_constants import *\r\n"
    "from module_constants import *\r\n"
    "from header_parties import *\r\n"
    "from header_skills import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_items import *\r\n"
    "from header_triggers import *\r\n"
    "from header_terrain_types import *\r\n"
    "from header_music import *\r\n"
    "from header_map_icons import *\r\n"
    "from ID_animations import *\r\n"
    "\r\n"
    "from module_my_mod_set import *\r\n"
    "from header_presentations import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "# scripts is a list of script records. Each script record holds two fields:\r\n"
    "#  1) Script id (text): other blocks call the script by this id, with the prefix script_ added.\r\n"
    "#  2) Operation block (list): the operations that are run, in order, every time the script is called.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "scripts = [\r\n"
    "\r\n";

// Two lines: "id value", then the counted block. cursor:
// TokenCursor::OpenRecord(record_text), alive as long as a located block.
std::unique_ptr<CModuleScript> ParseFull(TokenCursor& cursor, int32_t index, BlockKeep keep) {
  auto script = std::make_unique<CModuleScript>();
  script->index = index;
  script->id = std::string(cursor.Next());
  if (cursor.HasToken()) script->value = cursor.NextInteger();
  // Reached with a token only when something follows the number: a record of just "abc 5" gives id
  // abc, value 5 and a block left as constructed.
  if (cursor.HasToken()) script->block = ReadBlock(cursor, keep);
  return script;
}

// Fills in index and id alone; value and block keep their defaults, so a script loaded this way
// must not be taken for one with an empty block.
std::unique_ptr<CModuleScript> ParseNamesOnly(std::string_view record_text, int32_t index) {
  return NamesOnlyRecord<CModuleScript>(index, NamesOnlyId(record_text));
}

}  // namespace

Loaded<CModuleScript> LoadScripts(const ConversionContext& context, const std::filesystem::path& path,
                                  LoadMode mode) {
  // The modes that need the block are listed instead of caught by a default, so a compiler that
  // checks enum switches can report a mode added later.
  switch (mode) {
    case LoadMode::kNamesOnly:
      return LoadRecords<CModuleScript>(path, kScriptsLayout, context.code_page, ParseNamesOnly);
    case LoadMode::kFull:
    case LoadMode::kChecked:
      break;
  }
  // Both modes walk through the whole block; only kFull keeps its operations.
  const BlockKeep keep = mode == LoadMode::kFull ? BlockKeep::kOperations : BlockKeep::kCheck;
  return LoadRecords<CModuleScript>(path, kScriptsLayout, context.code_page,
                                    [&context, keep](std::string_view text, int32_t index) {
                                      TokenCursor cursor = TokenCursor::OpenRecord(text, context.code_page);
                                      return ParseFull(cursor, index, keep);
                                    });
}

bool LocateScriptBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.Walk(path, kScriptsLayout, [&](std::string_view record_text, int32_t index) {
    TokenCursor cursor = TokenCursor::OpenRecord(record_text, finder.code_page());
    // This must come before ParseFull, which moves the cursor and so shortens what RestText
    // returns.
    finder.Record(cursor.RestText(), record_text);
    std::unique_ptr<CModuleScript> script = ParseFull(cursor, index, BlockKeep::kLocation);
    // Called while the cursor is still in scope, because a located block is valid only as long as
    // the cursor it was read from.
    finder.Add({.record = index, .record_id = script->id}, script->block);
    return true;
  });
}

// The largest file of a module: each script is written as soon as it is
// read, its block printed as it is read, so that a huge block costs no more
// than its text.
WriteResult WriteScripts(const CModuleDatabase& database, ConversionContext& context,
                         const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteRecordByRecord(input_path, kScriptsLayout, output_path, context, kPreamble,
                             [&](OutputFile& out, std::string_view record_text, int32_t) {
                               TokenCursor cursor = TokenCursor::OpenRecord(record_text, context.code_page);
                               out.put("(\"").put(cursor.Next()).put("\",\r\n[\r\n");
                               // The number is read only to step over it. Left in place, it would
                               // be taken for the start of the block.
                               if (cursor.HasToken()) cursor.NextInteger();
                               if (cursor.HasToken()) ReadAndPutBlock(cursor, out, database, 1, context);
                               // Printed with or without a block, so a script cut off after its id
                               // still becomes a complete tuple with an empty list.
                               out.put("\r\n]),\r\n\r\n");
                               return true;
                             });
}

}  // namespace zce
