/*
 * Converts particle system records to Python tuples laid out over several lines. FloatFields is
 * the shared centre: it lists the floating fields once, and both ParseFull and
 * WriteParticleSystems walk that list, so reading and writing cannot differ in order. ParseFull
 * also notes whether the last fields were spelled "0.0", which the value alone would not show, and
 * the writer then omits them. A names-only load skips all of this and takes just the id.
 */
#include "files/assets/particle_systems.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/numbers.h"
#include "model/output.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

const std::string_view kParticleSystemsPreamble =
    "from header_particle_systems import *\r\n"
    "####################################################################################################################\r\n"
    "#  Each particle system record is a tuple of these 24 fields, in this order:\r\n"
    "#  1) Particle system id (string): the prefix \"psys_\" is added to it automatically.\r\n"
    "#  2) Flags: psf_ constants joined with |, or 0 if there are none.\r\n"
    "#  3) Mesh name (string): the mesh drawn for each particle.\r\n"
    "#  4) Particles per second (int): how many particles the system emits each second.\r\n"
    "#  5) Life (float): how many seconds a particle lives.\r\n"
    "#  6) Damping (float): how much of its speed a particle loses to friction.\r\n"
    "#  7) Gravity strength (float): how strongly gravity pulls the particles down.\r\n"
    "#  8) Turbulence size (float): the size of the random turbulence.\r\n"
    "#  9) Turbulence strength (float): how strongly the turbulence moves the particles.\r\n"
    "# 10) Alpha key 1 (time, magnitude)\r\n"
    "# 11) Alpha key 2 (time, magnitude)\r\n"
    "# 12) Red key 1 (time, magnitude)\r\n"
    "# 13) Red key 2 (time, magnitude)\r\n"
    "# 14) Green key 1 (time, magnitude)\r\n"
    "# 15) Green key 2 (time, magnitude)\r\n"
    "# 16) Blue key 1 (time, magnitude)\r\n"
    "# 17) Blue key 2 (time, magnitude)\r\n"
    "# 18) Scale key 1 (time, magnitude)\r\n"
    "# 19) Scale key 2 (time, magnitude)\r\n"
    "#     Times are in seconds of a particle's life. Between the two keys of a pair the\r\n"
    "#     magnitude is interpolated; before the first and after the second it stays fixed.\r\n"
    "#     Alpha is the exception: it starts from 0 at birth and rises to the first key.\r\n"
    "# 20) Emit box size (x, y, z): the box in which new particles appear.\r\n"
    "# 21) Emit velocity (x, y, z): the starting speed of new particles.\r\n"
    "# 22) Emit direction randomness (float): how much the starting direction may vary.\r\n"
    "# 23) Rotation speed (float): in degrees per second.\r\n"
    "# 24) Rotation damping (float): how fast the rotation slows down.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "particle_systems = [\r\n"
    "\r\n";

namespace {

// Here the value comes before the name, and the FLAG macro below swaps its arguments to fit. The
// type is local to this source file, so it may differ from tables of the same type name elsewhere.
struct FlagName {
  uint32_t value;
  const char* name;
};

constexpr FlagName kParticleFlags[] = {
#define FLAG(name, value) {value, name},
#include "tables/particle_flags.def"
#undef FLAG
};
// Fails the build if the included table gains or loses an entry.
static_assert(std::size(kParticleFlags) == 11);

// The 34 floating fields in file order.
std::vector<double*> FloatFields(CModuleParticleSystem& p) {
  // The pointers lead into p itself, so they may be used only while p exists. The positions matter
  // to the callers: 0 to 4 are these five, 5 to 24 the keys, 25 to 30 the two vectors and 31 to 33
  // the single values at the end. A new field needs its place here and a matching separator in
  // kAfter.
  std::vector<double*> fields = {&p.life, &p.damping, &p.gravity_strength, &p.turbulence_size,
                                &p.turbulence_strength};
  for (CModuleParticleSystem::Keys* keys : {&p.alpha_keys, &p.red_keys, &p.green_keys, &p.blue_keys, &p.scale_keys}) {
    for (double& value : *keys) fields.push_back(&value);
  }
  for (CModuleParticleSystem::Vector* vector : {&p.emit_box_size, &p.emit_velocity}) {
    for (double& value : *vector) fields.push_back(&value);
  }
  fields.push_back(&p.emit_direction_randomness);
  fields.push_back(&p.rotation_speed);
  fields.push_back(&p.rotation_damping);
  return fields;
}

// Reads id, flags, mesh and particle rate, then the floating fields. Whenever the tokens run out,
// the system is returned as far as it is filled, with defaults in the rest and trailing_left_out
// still 0.
std::unique_ptr<CModuleParticleSystem> ParseFull(std::string_view record_text, int32_t index,
                                                 const CodePage& code_page) {
  auto system = std::make_unique<CModuleParticleSystem>();
  system->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
  if (!cursor.HasToken()) return system;
  system->id = std::string(cursor.Next());
  if (!cursor.HasToken()) return system;
  system->flags = cursor.NextInteger();
  if (!cursor.HasToken()) return system;
  system->mesh = std::string(cursor.Next());
  if (!cursor.HasToken()) return system;
  system->particles_per_second = cursor.NextInteger();
  std::vector<double*> fields = FloatFields(*system);
  // One entry for each floating field, telling whether its text was exactly "0.0".
  std::vector<bool> short_form;
  short_form.reserve(fields.size());
  for (double* value : fields) {
    if (!cursor.HasToken()) return system;
    const std::string_view token = cursor.Next();
    // The spelling has to be noted before the conversion: "0.0" and "0.000000" both give zero, but
    // only the first marks a field as left out.
    short_form.push_back(token == "0.0");
    CheckFloat(token);
    *value = DoubleRule(token);
  }
  // Reached only when all 34 values were read, so back() is rotation damping and the entry before
  // it rotation speed. Fields can be left out only from the end: "0.0" in both gives 2, in damping
  // alone gives 1. With "0.0" for speed and "1.5" for damping the count stays 0, because speed
  // must be written to keep damping in its place.
  if (short_form.back()) {
    system->trailing_left_out = short_form[short_form.size() - 2] ? 2 : 1;
  }
  return system;
}

// The text before the first blank of the record as it stands; none when there
// is no blank or the record starts with one. A line break ends the identifier
// too, so that it matches the one a full load reads.
std::unique_ptr<CModuleParticleSystem> ParseNamesOnly(std::string_view record_text, int32_t index) {
  // Carriage return and line feed are passed as separators besides the blank, so an id at the end
  // of a line does not run on into the next one.
  return NamesOnlyRecord<CModuleParticleSystem>(index, LeadingId(record_text, " \r\n"));
}

}  // namespace

Loaded<CModuleParticleSystem> LoadParticleSystems(const ConversionContext& context, const std::filesystem::path& path,
                                                  LoadMode mode) {
  return LoadRecords<CModuleParticleSystem>(path, kParticleSystemsLayout, context.code_page,
                                            ParseInMode(mode, context.code_page, ParseFull, ParseNamesOnly));
}

std::string ParticleSystemFlagText(int32_t flags, const ModuleSystemNames* names) {
  // The cast hands the flags over as an unsigned word, so a set top bit does not turn into a minus
  // sign.
  return FlagWordText(static_cast<uint32_t>(flags), kParticleFlags, {}, names);
}

WriteResult WriteParticleSystems(const CModuleDatabase& /*database*/, ConversionContext& context,
                                 const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kParticleSystemsPreamble,
      [&] { return LoadParticleSystems(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& systems) {
        // Text between the floating values: life to turbulence strength on one
        // line, each set of keys as two pairs on a line, the two vectors, then one
        // value a line.
        static constexpr const char* kAfter[34] = {
            ", ", ", ", ", ", ", ", ",\r\n(",                    // life .. turbulence strength
            ", ", "), (", ", ", "),\r\n(",                       // alpha
            ", ", "), (", ", ", "),\r\n(",                       // red
            ", ", "), (", ", ", "),\r\n(",                       // green
            ", ", "), (", ", ", "),\r\n(",                       // blue
            ", ", "), (", ", ", "),\r\n(",                       // scale
            ", ", ", ", "),\r\n(",                               // emit box size
            ", ", ", ", "),\r\n",                                // emit velocity
            ",\r\n", ",\r\n", "\r\n),\r\n",                      // randomness, rotation speed, rotation damping
        };
        std::string entry;
        // The systems are not const here because FloatFields gives out pointers to non-const
        // doubles. The loop only reads through them.
        for (CModuleParticleSystem& system : *systems) {
          entry = "(\"";
          entry += system.id;
          entry += "\", ";
          entry += ParticleSystemFlagText(system.flags, context.module_system);
          entry += ", \"";
          entry += system.mesh;
          entry += "\",\r\n";
          entry += DecimalText(system.particles_per_second);
          entry += ", ";
          std::vector<double*> fields = FloatFields(system);
          // At most two fields are dropped: 34 - 2 = 32 values are written, up to emit direction
          // randomness. The cut therefore never falls inside the parentheses of a key pair or a
          // vector.
          const size_t written = fields.size() - static_cast<size_t>(system.trailing_left_out);
          for (size_t i = 0; i < written; ++i) {
            AppendFloat(entry, *fields[i]);
            // The last value written takes the closing text of the last field, whichever field it
            // is. With one field left out, 33 values are written and rotation speed at position 32
            // gets "\r\n),\r\n" instead of its own ",\r\n". Without this the tuple would stay
            // open.
            entry += i + 1 == written ? kAfter[fields.size() - 1] : kAfter[i];
          }
          // Besides the id, only numbers follow an opening parenthesis in an entry, so this
          // removes the prefix from the id alone. A mesh name starting with "psys_" comes after a
          // blank and is kept.
          ReplaceAll(entry, "(\"psys_", "(\"");
          out.put(entry);
        }
      });
}

}  // namespace zce
