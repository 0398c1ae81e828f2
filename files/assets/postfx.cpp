/*
 * Loads the post-effect parameter sets and writes each as a Python tuple with three nested lists
 * of four numbers. ReadPostEffect takes its values from a token cursor that LoadRecords passes in,
 * not from a line of text. WritePostEffects loads the input and walks the same three groups in the
 * same order as the reader, leaving the list brackets to AppendGroup.
 */
#include "files/assets/postfx.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/output.h"
#include "model/text_out.h"

namespace zce {

namespace {

// The lines with #define are plain comments to Python too, since a "#" after a tab still starts
// one. Text added before the list must keep that form or be valid Python.
constexpr std::string_view kPreamble =
    "from header_postfx import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each post-effect record contains the following fields:\r\n"
    "#  1) Post-effect id (string): referenced with the \"pfx_\" prefix.\r\n"
    "#  2) Flags (int): post-effect flags, a plain number.\r\n"
    "#  3) Tonemap operator type (int): one of 0 to 3.\r\n"
    "#  4) Shader parameters 1 (4 floats): HDRRange, HDRExposureScaler, LuminanceAverageScaler, LuminanceMaxScaler.\r\n"
    "#  5) Shader parameters 2 (4 floats): BrightpassTreshold, BrightpassPostPower, BlurStrenght, BlurAmount.\r\n"
    "#  6) Shader parameters 3 (4 floats): AmbientColorCoef, SunColorCoef, SpecularCoef, reserved.\r\n"
    "#  The shader receives the three parameter lists as its editor vectors 1 to 3:\r\n"
    "\t#define pfx_shader_params_1 postfx_editor_vector[1]\r\n"
    "\t#define pfx_shader_params_2 postfx_editor_vector[2]\r\n"
    "\t#define pfx_shader_params_3 postfx_editor_vector[3]\r\n"
    "#  Each vector holds the four values of its list in the order given above.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "postfx_params = [\r\n"
    "\r\n";

// Adds one group as a Python list. The comma goes before every value but the first, so four values
// get three commas and none trails before the bracket.
void AppendGroup(std::string& out, const std::array<double, 4>& values) {
  out += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    AppendFloat(out, values[i]);
  }
  out += ']';
}

std::unique_ptr<CModulePostfix> ReadPostEffect(TokenCursor& cursor, int32_t index) {
  // With no token there is no id, and no effect is made. After this test the record is read as a
  // fixed row: id, two integers and twelve floats.
  if (!cursor.HasToken()) return nullptr;
  auto effect = std::make_unique<CModulePostfix>();
  effect->index = index;
  effect->id = std::string(cursor.Next());
  effect->flags = cursor.NextInteger();
  effect->tonemap_operator = cursor.NextInteger();
  // The floats are stored group by group, so the fifth one read becomes the first value of
  // parameters_2.
  for (auto* group : {&effect->parameters_1, &effect->parameters_2, &effect->parameters_3}) {
    for (double& value : *group) value = cursor.NextFloat();
  }
  return effect;
}

}  // namespace

Loaded<CModulePostfix> LoadPostEffects(const ConversionContext& context, const std::filesystem::path& path,
                                       LoadMode /*mode: one form*/) {
  // The mode is not used: a names-only load also reads all the parameters.
  return LoadRecords<CModulePostfix>(path, kPostEffectsLayout, context.code_page, ReadPostEffect);
}

WriteResult WritePostEffects(const CModuleDatabase& /*database*/, ConversionContext& context,
                             const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kPreamble,
      [&] { return LoadPostEffects(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& effects) {
        std::string entry;
        for (const CModulePostfix& effect : *effects) {
          entry = "(\"";
          entry += effect.id;
          entry += "\", ";
          entry += DecimalText(effect.flags);
          entry += ", ";
          entry += DecimalText(effect.tonemap_operator);
          // A comma precedes each group, because the tonemap number before it was added without
          // one.
          for (const auto* group : {&effect.parameters_1, &effect.parameters_2, &effect.parameters_3}) {
            entry += ", ";
            AppendGroup(entry, *group);
          }
          entry += "),\r\n";
          // Shortens ("pfx_a" to ("a" in the written text only; the loaded record keeps the full
          // id. An id without the prefix passes unchanged.
          ReplaceAll(entry, "(\"pfx_", "(\"");
          out.put(entry);
        }
      });
}

}  // namespace zce
