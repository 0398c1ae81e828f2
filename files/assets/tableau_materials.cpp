/*
 * Reads tableau material records, finds their operation blocks for editing in place, and prints
 * them as a Python module. Loading, locating and writing share Parse and differ in the BlockKeep
 * they pass. Loading gives records that outlive their line, while the other two only locate the
 * block, so they finish with it while the line's cursor still exists. The writer prints the fields
 * of a record first and then streams its block straight to the output.
 */
#include "files/assets/tableau_materials.h"

#include "codec/block.h"
#include "files/block_sites.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/output.h"
#include "model/text_out.h"

namespace zce {

// The extern declaration in the header gives this constant external linkage. Without that include,
// a const at namespace scope would be visible in this source file only. The text ends by opening
// the list that the entries go into.
const std::string_view kTableauMaterialsPreamble =
    "from header_common import *\r\n"
    "from ID_animations import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_tableau_materials import *\r\n"
    "from header_items import *\r\n"
    "from module_constants import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each tableau material record is a tuple of ten fields:\r\n"
    "#  1) Tableau id (string): the prefix \"tab_\" is added to it automatically.\r\n"
    "#  2) Flags (int): tableau flags; 0 for the usual tableau that is simply drawn on its mesh.\r\n"
    "#  3) Sample material name (string): the material the tableau is drawn with.\r\n"
    "#  4) Width (int): the width of the tableau texture, in pixels.\r\n"
    "#  5) Height (int): the height of the tableau texture, in pixels.\r\n"
    "#  6) Mesh min x (int): left edge of a mesh that the game makes by itself, divided by 1000.\r\n"
    "#  7) Mesh min y (int): bottom edge of that same mesh, divided by 1000.\r\n"
    "#  8) Mesh max x (int): right edge of that same mesh, divided by 1000.\r\n"
    "#  9) Mesh max y (int): top edge of that same mesh, divided by 1000.\r\n"
    "# 10) Operations block: run each time the tableau is activated; the operations draw into\r\n"
    "#     the tableau, and reg0, reg1 and so on hold the values that the caller passed in.\r\n"
    "#  The four mesh bounds are only used when the game makes a mesh for the tableau by itself.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "#banner height = 200, width = 85 with wood, 75 without wood\r\n"
    "\r\n"
    "tableaus = [\r\n"
    "\r\n";

namespace {

// A line without tokens gives no record. cursor: TokenCursor::OpenRecord(line),
// alive as long as a located block.
std::unique_ptr<CModuleTableauMaterial> Parse(TokenCursor& cursor, int32_t index, LoadMode mode, BlockKeep keep) {
  // A null result means no record, and the callbacks that locate and write turn it into false.
  if (!cursor.HasToken()) return nullptr;
  auto tableau = std::make_unique<CModuleTableauMaterial>();
  tableau->index = index;
  tableau->id = std::string(cursor.Next());
  if (mode == LoadMode::kNamesOnly) return tableau;
  // A record may end after any field. The fields not reached keep their defaults, and the tableau
  // still counts as read.
  if (!cursor.HasToken()) return tableau;
  tableau->flags = cursor.NextInteger();
  if (!cursor.HasToken()) return tableau;
  tableau->sample_material = std::string(cursor.Next());
  // The order of the pointers is the order of the fields in the file. If a record ends after 512
  // 256 here, width is 512, height is 256 and the four bounds stay 0.
  for (int32_t* value : {&tableau->width, &tableau->height, &tableau->mesh_min_x, &tableau->mesh_min_y,
                         &tableau->mesh_max_x, &tableau->mesh_max_y}) {
    if (!cursor.HasToken()) return tableau;
    *value = cursor.NextInteger();
  }
  if (cursor.HasToken()) tableau->operations = ReadBlock(cursor, keep);
  return tableau;
}

}  // namespace

Loaded<CModuleTableauMaterial> LoadTableauMaterials(const ConversionContext& context, const std::filesystem::path& path,
                                                    LoadMode mode) {
  // Names-only reading returns before the block, so keep has no effect in that mode.
  const BlockKeep keep = mode == LoadMode::kFull ? BlockKeep::kOperations : BlockKeep::kCheck;
  return LoadRecords<CModuleTableauMaterial>(path, kTableauMaterialsLayout, context.code_page,
                                             [&context, mode, keep](std::string_view line, int32_t index) {
                                               // The cursor ends with this call but the record
                                               // lives on, so a located block, which needs its
                                               // cursor, must not be asked for here.
                                               TokenCursor cursor = TokenCursor::OpenRecord(line, context.code_page);
                                               return Parse(cursor, index, mode, keep);
                                             });
}

bool LocateTableauMaterialBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.Walk(path, kTableauMaterialsLayout, [&](std::string_view line, int32_t index) {
    TokenCursor cursor = TokenCursor::OpenRecord(line, finder.code_page());
    // Has to come before Parse: RestText gives the whole buffer only while no token has been
    // taken, and the finder measures block offsets from its start.
    finder.Record(cursor.RestText(), line);
    std::unique_ptr<CModuleTableauMaterial> tableau = Parse(cursor, index, LoadMode::kFull, BlockKeep::kLocation);
    if (!tableau) return false;
    // Add works on the block's source text, so it runs while the cursor is still in scope. A
    // record that ended before its block adds nothing.
    finder.Add({.record = index, .record_id = tableau->id}, tableau->operations);
    return true;
  });
}

// Each material is written as it is read, its block read again from the line
// as it is printed.
WriteResult WriteTableauMaterials(const CModuleDatabase& database, ConversionContext& context,
                                  const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  // Shared by all records so that its storage can be reused. Each record starts it afresh by
  // assignment.
  std::string head;
  return WriteRecordByRecord(
      input_path, kTableauMaterialsLayout, output_path, context, kTableauMaterialsPreamble,
      [&](OutputFile& out, std::string_view line, int32_t index) {
        TokenCursor cursor = TokenCursor::OpenRecord(line, context.code_page);
        // Only locates the block; PutBlock below does the reading, so the cursor has to stay alive
        // until then.
        std::unique_ptr<CModuleTableauMaterial> tableau = Parse(cursor, index, LoadMode::kFull, BlockKeep::kLocation);
        if (!tableau) return false;
        head = "(\"";
        head += tableau->id;
        head += "\", ";
        // Flags print as an unsigned number, so a stored -1 comes out as 4294967295.
        head += DecimalText(static_cast<uint32_t>(tableau->flags));
        head += ", \"";
        head += tableau->sample_material;
        head += '"';
        for (int32_t value : {tableau->width, tableau->height, tableau->mesh_min_x, tableau->mesh_min_y,
                              tableau->mesh_max_x, tableau->mesh_max_y}) {
          head += ", ";
          // Sizes and bounds keep their sign, unlike the flags: a bound of -100 prints as -100.
          AppendInt(head, value);
        }
        head += ",\r\n[\r\n";
        // Turns ("tab_shield" into ("shield". It runs before the block is printed, so the text of
        // the operations is not touched.
        ReplaceAll(head, "(\"tab_", "(\"");
        out.put(head);
        PutBlock(out, tableau->operations, database, 1, context);
        // Closes the bracket opened at the end of head, so a tableau without operations still has
        // a list as its last field.
        out.put("]),\r\n\r\n");
        return true;
      });
}

}  // namespace zce
