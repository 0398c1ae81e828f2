/*
 * Turns presentation records into objects, into located blocks for editing, or into Python tuples.
 * Loading in full, locating and writing open a TokenCursor on one record and share ParseHead,
 * which takes id, flags and mesh in that fixed order and stops before the trigger count. Loading
 * and locating go on through ParsePresentation, which builds the trigger list, while writing
 * prints the triggers straight from the cursor. A record that ends early is not rejected here:
 * fields not reached keep their defaults.
 */
#include "files/code/presentations.h"

#include <string>

#include "files/block_sites.h"
#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/output.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

// Ends inside the open list, so that the first record printed after it is already an element.
const std::string_view kPresentationsPreamble =
    "from header_common import *\r\n"
    "from header_presentations import *\r\n"
    "from header_mission_templates import *\r\n"
    "from ID_meshes import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n"
    "from module_constants import *\r\n"
    "import string\r\n"
    "\r\n"
    "from header_skills import *\r\n"
    "from header_items import *\r\n"
    "from module_items import *\r\n"
    "from module_factions import *\r\n"
    "from ID_factions import *\r\n"
    "from header_triggers import *\r\n"
    "from module_my_mod_set import *\r\n"
    "from header_terrain_types import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each presentation is a tuple:\r\n"
    "#  1) Presentation id (string): the module system adds the prsnt_ prefix.\r\n"
    "#  2) Presentation flags: prsntf_read_only, prsntf_manual_end_only, or 0.\r\n"
    "#  3) Background mesh: a mesh id such as mesh_load_window, or 0 for none.\r\n"
    "#  4) Simple triggers (list): each is an interval, or a ti_ event, and an operations block.\r\n"
    "#     ti_on_presentation_load runs once when the presentation starts, ti_on_presentation_run on every frame.\r\n"
    "#\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "presentations = [\r\n"
    "\r\n";

namespace {

// The fields before the triggers; the cursor ends at their count.
std::unique_ptr<CModulePresentation> ParseHead(TokenCursor& cursor, int32_t index) {
  // A token is asked for before each one is taken, so an id followed only by 2 gives flags 2 and
  // leaves mesh at 0.
  auto presentation = std::make_unique<CModulePresentation>();
  presentation->index = index;
  if (!cursor.HasToken()) return presentation;
  presentation->id = std::string(cursor.Next());
  if (!cursor.HasToken()) return presentation;
  presentation->flags = cursor.NextInteger();
  if (!cursor.HasToken()) return presentation;
  presentation->mesh = cursor.NextInteger();
  return presentation;
}

// cursor: TokenCursor::OpenRecord(record), alive as long as the located blocks.
std::unique_ptr<CModulePresentation> ParsePresentation(TokenCursor& cursor, int32_t index, BlockKeep keep) {
  std::unique_ptr<CModulePresentation> presentation = ParseHead(cursor, index);
  if (!cursor.HasToken()) return presentation;
  int32_t count = cursor.NextInteger();
  // A count of 0 or below leaves triggers null, not an empty list, so users of the record must
  // test the pointer.
  if (count <= 0) return presentation;
  presentation->triggers = std::make_unique<RecordList<CModuleSimpleTrigger>>();
  // The count is an upper limit: with a count of 5 and tokens for only 2 triggers, the loop ends
  // after the second and the list holds 2.
  for (int32_t i = 0; i < count && cursor.HasToken(); ++i) {
    presentation->triggers->Append(ReadEmbeddedSimpleTrigger(cursor, i, keep));
  }
  return presentation;
}

}  // namespace

Loaded<CModulePresentation> LoadPresentations(const ConversionContext& context, const std::filesystem::path& path,
                                              LoadMode mode) {
  // The id comes from the raw record text, so this mode opens no cursor and does not look at the
  // triggers; damage in a block goes unnoticed.
  if (mode == LoadMode::kNamesOnly) {
    return LoadRecords<CModulePresentation>(path, kPresentationsLayout, context.code_page,
                                            [](std::string_view record, int32_t index) {
                                              return NamesOnlyRecord<CModulePresentation>(index, NamesOnlyId(record));
                                            });
  }
  const BlockKeep keep = mode == LoadMode::kFull ? BlockKeep::kOperations : BlockKeep::kCheck;
  return LoadRecords<CModulePresentation>(path, kPresentationsLayout, context.code_page,
                                          [&context, keep](std::string_view record, int32_t index) {
                                            TokenCursor cursor = TokenCursor::OpenRecord(record, context.code_page);
                                            return ParsePresentation(cursor, index, keep);
                                          });
}

bool LocatePresentationBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.Walk(path, kPresentationsLayout, [&](std::string_view record, int32_t index) {
    TokenCursor cursor = TokenCursor::OpenRecord(record, finder.code_page());
    // Handed over before a token is taken, while RestText still covers all of the cursor's text;
    // after ParsePresentation only the unread end would be left.
    finder.Record(cursor.RestText(), record);
    std::unique_ptr<CModulePresentation> presentation = ParsePresentation(cursor, index, BlockKeep::kLocation);
    finder.AddTriggers({.record = index, .record_id = presentation->id}, presentation->triggers.get());
    return true;
  });
}

std::string PresentationFlagsText(const CModulePresentation& presentation, const ModuleSystemNames* names) {
  const uint32_t flags = static_cast<uint32_t>(presentation.flags);
  std::string text;
  // Bit 2 is tested before bit 1, so flags 3 gives both names in that order with a bar between.
  // Other bits are passed on as a number: for 6 the rest is 6 & ~3 = 4.
  if (flags & 2) text = FlagNameOrNumber(names, "prsntf_manual_end_only", 2);
  if (flags & 1) {
    if (!text.empty()) text += "|";
    text += FlagNameOrNumber(names, "prsntf_read_only", 1);
  }
  AppendFlagNumber(text, flags & ~3u);
  return text.empty() ? std::string("0") : text;
}

std::string PresentationMeshText(int32_t mesh, const RecordListBase* meshes) {
  // Only numbers above 0 are looked up, since 0 stands for no mesh; the mesh at index 0 therefore
  // cannot be named.
  const CModuleObject* record = mesh > 0 ? FindByIndex(meshes, mesh) : nullptr;
  return record ? IdFileName(record->id) : "0";
}

// Each presentation is written as it is read, its blocks printed as they are
// read.
WriteResult WritePresentations(const CModuleDatabase& database, ConversionContext& context,
                               const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteRecordByRecord(
      input_path, kPresentationsLayout, output_path, context, kPresentationsPreamble,
      [&](OutputFile& out, std::string_view record, int32_t index) {
        TokenCursor cursor = TokenCursor::OpenRecord(record, context.code_page);
        // ParsePresentation would read the triggers into memory; ParseHead leaves the cursor at
        // their count, where the printing below carries on.
        std::unique_ptr<CModulePresentation> presentation = ParseHead(cursor, index);
        std::string_view id = WithoutPrefix(presentation->id, "prsnt_");
        out.put("(\"").put(id).put("\", ").put(PresentationFlagsText(*presentation, context.module_system)).put(", ");
        out.put(PresentationMeshText(presentation->mesh, database.meshes.get())).put(", [\r\n");
        // A record that ends after its head counts as having 0 triggers, so the tuple is still
        // closed with a list in fourth place.
        const int32_t count = cursor.HasToken() ? cursor.NextInteger() : 0;
        ReadAndPutTriggerTuples(cursor, count, out, database, context, ", [\r\n", ",\r\n");
        out.put("]),\r\n\r\n");
        return true;
      });
}

}  // namespace zce
