/*
 * Reads mesh records from the game's text file and writes them out again as Python tuples.
 * WriteMeshes hands WriteModuleFile two callbacks: one loads the records in full mode, the other
 * turns each into an entry. LoadMeshes picks the parser by mode, so a names-only load fills just
 * the index and the id. Ids keep their "mesh_" prefix in memory and lose it only in the written
 * text. MeshModifierText stands apart from this path: the mesh entries carry no modifier.
 */
#include "files/assets/meshes.h"

#include <algorithm>
#include <cstdio>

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

const std::string_view kMeshesPreamble =
    "from header_meshes import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each mesh record is a tuple of twelve fields:\r\n"
    "#  1) Mesh id (string): the prefix \"mesh_\" is added to it automatically.\r\n"
    "#  2) Flags: render_order_plus_1 to draw the mesh after other meshes, or 0 for the usual order.\r\n"
    "#  3) Resource name (string): the name of the mesh in the game's resource files that this record shows.\r\n"
    "#  4) Translation x (float): moves the mesh along the x axis when it is loaded.\r\n"
    "#  5) Translation y (float): moves the mesh along the y axis when it is loaded.\r\n"
    "#  6) Translation z (float): moves the mesh along the z axis when it is loaded.\r\n"
    "#  7) Rotation x (float): turns the mesh about the x axis, angle in degrees.\r\n"
    "#  8) Rotation y (float): turns the mesh about the y axis, angle in degrees.\r\n"
    "#  9) Rotation z (float): turns the mesh about the z axis, angle in degrees.\r\n"
    "# 10) Scale x (float): stretches the mesh along the x axis; 1.0 keeps its size.\r\n"
    "# 11) Scale y (float): stretches the mesh along the y axis; 1.0 keeps its size.\r\n"
    "# 12) Scale z (float): stretches the mesh along the z axis; 1.0 keeps its size.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "meshes = [\r\n"
    "\r\n";

namespace {

// Takes the tokens strictly in file order: id, flags, resource, then nine floats. A record that
// ends early is not an error here: what was read so far is returned and the other fields keep
// their defaults. An empty line thus gives a mesh with only its index set.
std::unique_ptr<CModuleMesh> ParseFull(std::string_view line, int32_t index, const CodePage& code_page) {
  auto mesh = std::make_unique<CModuleMesh>();
  mesh->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(line, code_page);
  // The order of these pointers is the order of the values in the file, so moving one would put
  // numbers in the wrong field without any error. WriteMeshes lists the same nine fields and must
  // keep the same order.
  double* const floats[] = {&mesh->translation_x, &mesh->translation_y, &mesh->translation_z,
                           &mesh->rotation_x,    &mesh->rotation_y,    &mesh->rotation_z,
                           &mesh->scale_x,       &mesh->scale_y,       &mesh->scale_z};
  if (!cursor.HasToken()) return mesh;
  mesh->id = std::string(cursor.Next());
  if (!cursor.HasToken()) return mesh;
  mesh->flags = cursor.NextInteger();
  if (!cursor.HasToken()) return mesh;
  mesh->resource = std::string(cursor.Next());
  for (double* value : floats) {
    if (!cursor.HasToken()) return mesh;
    *value = cursor.NextFloat();
  }
  return mesh;
}

// The text before the first blank; none when there is no blank or the line
// starts with one.
std::unique_ptr<CModuleMesh> ParseNamesOnly(std::string_view line, int32_t index) {
  return NamesOnlyRecord<CModuleMesh>(index, LeadingId(line));
}

}  // namespace

Loaded<CModuleMesh> LoadMeshes(const ConversionContext& context, const std::filesystem::path& path,
                               LoadMode mode) {
  return LoadRecords<CModuleMesh>(path, kMeshesLayout, context.code_page,
                                  ParseInMode(mode, context.code_page, ParseFull, ParseNamesOnly));
}

std::string MeshModifierText(const CModuleMesh& mesh, const ModuleSystemNames* names) {
  // The whole value is compared, not single bits, because 0x3000000000000000 contains the bits of
  // both other values.
  switch (mesh.mesh_modifier) {
    case 0x3000000000000000ull: return FlagNameOrNumber(names, "ixmesh_carry", mesh.mesh_modifier);
    case 0x2000000000000000ull: return FlagNameOrNumber(names, "ixmesh_flying_ammo", mesh.mesh_modifier);
    case 0x1000000000000000ull: return FlagNameOrNumber(names, "ixmesh_inventory", mesh.mesh_modifier);
  }
  // One extra low bit is enough to get here: 0x3000000000000001 matches no case and gives
  // 3458764513820540929.
  return DecimalText(mesh.mesh_modifier);
}

WriteResult WriteMeshes(const CModuleDatabase& /*database*/, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kMeshesPreamble,
      [&] { return LoadMeshes(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& meshes) {
        std::string entry;
        for (const CModuleMesh& mesh : *meshes) {
          entry = "(\"";
          entry += mesh.id;
          entry += "\", ";
          entry += OneFlagText(static_cast<uint32_t>(mesh.flags), context.module_system, "render_order_plus_1", 1);
          entry += ", \"";
          entry += mesh.resource;
          entry += '"';
          for (double value : {mesh.translation_x, mesh.translation_y, mesh.translation_z, mesh.rotation_x, mesh.rotation_y,
                              mesh.rotation_z, mesh.scale_x, mesh.scale_y, mesh.scale_z}) {
            // The separator stands before each value, so the last one needs no special case. "%f"
            // keeps six decimals: 1.0 becomes ", 1.000000" and 0.1234567 becomes ", 0.123457".
            AppendFormatted(entry, ", %f", value);
          }
          entry += "),\r\n";
          // The opening parenthesis in the pattern ties it to the id: ("mesh_a" becomes ("a". A
          // resource that starts with "mesh_" follows a blank instead and keeps its full name.
          ReplaceAll(entry, "(\"mesh_", "(\"");
          out.put(entry);
        }
      });
}

}  // namespace zce
