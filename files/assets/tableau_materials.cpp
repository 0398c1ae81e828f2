#include "files/assets/tableau_materials.h"

#include "model/text_out.h"
#include "codec/block.h"
#include "model/database.h"
#include "files/module_file.h"
#include "model/output.h"

namespace zce {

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

// A line without tokens gives no record.
std::unique_ptr<CModuleTableauMaterial> Parse(std::string_view line, int32_t index, LoadMode mode) {
  TokenCursor cursor = TokenCursor::OpenRecord(line);
  if (!cursor.HasToken()) return nullptr;
  auto tableau = std::make_unique<CModuleTableauMaterial>();
  tableau->index = index;
  tableau->id = std::string(cursor.Next());
  if (mode == LoadMode::kNamesOnly) return tableau;
  if (!cursor.HasToken()) return tableau;
  tableau->flags = cursor.NextInteger();
  if (!cursor.HasToken()) return tableau;
  tableau->sample_material = std::string(cursor.Next());
  for (int32_t* value : {&tableau->width, &tableau->height, &tableau->mesh_min_x, &tableau->mesh_min_y,
                         &tableau->mesh_max_x, &tableau->mesh_max_y}) {
    if (!cursor.HasToken()) return tableau;
    *value = cursor.NextInteger();
  }
  if (cursor.HasToken()) tableau->operations = ReadBlock(cursor);
  return tableau;
}

}  // namespace

std::unique_ptr<RecordList<CModuleTableauMaterial>> LoadTableauMaterials(const std::filesystem::path& path,
                                                                         LoadMode mode, LoadFailure* failure) {
  FrameLayout frame;
  frame.framing = Framing::kLines;
  frame.lines = 1;
  return LoadLineRecords<CModuleTableauMaterial>(
      path, frame, failure, [mode](std::string_view line, int32_t index) { return Parse(line, index, mode); });
}

bool WriteTableauMaterials(const CModuleDatabase& database, ConversionContext& context,
                           const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kTableauMaterialsPreamble, [&] { return LoadTableauMaterials(input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& tableaus) {
        std::string entry;
        for (const CModuleTableauMaterial& tableau : *tableaus) {
          entry = "(\"";
          entry += tableau.id;
          entry += "\", 0, \"";  // the flags always print as 0
          entry += tableau.sample_material;
          entry += '"';
          for (int32_t value : {tableau.width, tableau.height, tableau.mesh_min_x, tableau.mesh_min_y, tableau.mesh_max_x,
                                tableau.mesh_max_y}) {
            entry += ", ";
            entry += std::to_string(value);
          }
          entry += ",\r\n[\r\n";
          entry += FormatBlock(tableau.operations, database, 1, context);
          entry += "]),\r\n\r\n";
          ReplaceAll(entry, "(\"tab_", "(\"");
          out.put(entry);
        }
      });
}

}  // namespace zce
