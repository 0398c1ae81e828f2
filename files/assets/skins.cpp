/*
 * Reads skin records token by token and prints each as one Python tuple. ReadSkin takes the tokens
 * strictly in file order, calling a helper for each nested list, so a field read out of turn would
 * shift everything after it. Most lists are left null when their count is not positive, and the
 * Append functions print null as an empty list. WriteSkins loads the skins, then builds each entry
 * in a string from those functions and puts it to the output. The database is needed only there,
 * to turn blood particle numbers into ids.
 */
#include "files/assets/skins.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/display_text.h"
#include "model/numbers.h"
#include "model/output.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

namespace {

// The assignments are part of the output because entries use such names bare: AppendConstraints
// writes comp_less_than and comp_greater_than without quotes, and face keys by name. The last
// lines open the list the entries go into.
constexpr std::string_view kPreamble =
    "from header_skins import *\r\n"
    "from ID_particle_systems import *\r\n"
    "####################################################################################################################\r\n"
    "#  Fields of one skin record:\r\n"
    "#  1) Skin id (string).\r\n"
    "#  2) Skin flags (int): skf_ flags or 0.\r\n"
    "#  3) Body mesh (string).\r\n"
    "#  4) Calf mesh (string).\r\n"
    "#  5) Hand mesh (string).\r\n"
    "#  6) Head mesh (string).\r\n"
    "#  7) Face keys (list): each (morph key, 0, value1, value2, label).\r\n"
    "#  8) Hair meshes (list).\r\n"
    "#  9) Beard meshes (list).\r\n"
    "#  10) Hair textures (list).\r\n"
    "#  11) Beard textures (list).\r\n"
    "#  12) Face textures (list): each (name, colour, hair materials, colours).\r\n"
    "#  13) Voices (list): each (voice type, sound).\r\n"
    "#  14) Skeleton (string).\r\n"
    "#  15) Scale (float).\r\n"
    "#  16) Blood particles 1 (psys_ id or 0).\r\n"
    "#  17) Blood particles 2 (psys_ id or 0).\r\n"
    "#  18) Face key constraints (list): each [value, comparison, (coef, key), ...].\r\n"
    "####################################################################################################################\r\n"
    "chin_size = 0\r\n"
    "chin_shape = 1\r\n"
    "chin_forward = 2\r\n"
    "jaw_width = 3\r\n"
    "jaw_position = 4\r\n"
    "mouth_nose_distance = 5\r\n"
    "mouth_width = 6\r\n"
    "cheeks = 7\r\n"
    "nose_height = 8\r\n"
    "nose_width = 9\r\n"
    "nose_size = 10\r\n"
    "nose_shape = 11\r\n"
    "nose_bridge = 12\r\n"
    "cheek_bones = 13\r\n"
    "eye_width = 14\r\n"
    "eye_to_eye_dist = 15\r\n"
    "eye_shape = 16\r\n"
    "eye_depth = 17\r\n"
    "eyelids = 18\r\n"
    "eyebrow_position = 19\r\n"
    "eyebrow_height = 20\r\n"
    "eyebrow_depth = 21\r\n"
    "eyebrow_shape = 22\r\n"
    "temple_width = 23\r\n"
    "face_depth = 24\r\n"
    "face_ratio = 25\r\n"
    "face_width = 26\r\n"
    "comp_less_than = -1;\r\n"
    "comp_greater_than = 1;\r\n"
    "\r\n"
    "skins = [\r\n"
    "\r\n";

// The position in the table is the face key number, so the order of the table matters as much as
// its content.
constexpr std::string_view kFaceKeyNames[] = {
#define NAME(name) name,
#include "tables/face_keys.def"
#undef NAME
};
// The preamble numbers its face keys from 0 to 26, which makes the same 27 entries.
static_assert(std::size(kFaceKeyNames) == 27);

// Indexed by voice type, starting at 0.
constexpr std::string_view kVoiceNames[] = {
#define NAME(name) name,
#include "tables/voices.def"
#undef NAME
};
static_assert(std::size(kVoiceNames) == 8);

// Entry i names the flags value i + 1, as zero has no name here. The value is looked up whole, not
// bit by bit.
constexpr std::string_view kSkinFlagNames[] = {
#define NAME(name) name,
#include "tables/skin_flags.def"
#undef NAME
};
// SkinFlagsText has the upper limit 7 written out, so a change in the size of the table must be
// made there too.
static_assert(std::size(kSkinFlagNames) == 7);

// The standard unsigned conversion with a 32-bit result: a value too large
// gives 0xffffffff, a minus sign wraps.
uint32_t UnsignedRule(std::string_view token) {
  size_t i = 0;
  bool negative = false;
  // Takes at most one sign; for "+5" the index moves on and negative stays false.
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  uint64_t value = 0;
  // Stops at the first character that is not a digit, so "12x" gives 12 and an empty token gives
  // 0.
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint64_t>(token[i] - '0');
    // Checked after each digit, which keeps value small enough that the next multiplication by 10
    // cannot overflow 64 bits. The return skips the sign, so "-4294967296" gives 0xffffffff as
    // well.
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  uint32_t result = static_cast<uint32_t>(value);
  // Unsigned subtraction wraps by definition: "-5" gives 4294967291.
  return negative ? 0u - result : result;
}

// Caps the number of entries a loop reads, whatever the file claims. A negative count passes
// through unchanged, and the loop then does not run.
int32_t ListSize(int32_t count) { return std::min(count, kMaxSkinListSize); }

// Reads a count and then that many names, each kept as the id of a mesh record, even where the
// names are those of textures. A count of zero or less gives null, which AppendNameList prints as
// [].
std::unique_ptr<SkinNameList> ReadNames(TokenCursor& cursor) {
  int32_t count = cursor.NextInteger();
  if (count <= 0) return nullptr;
  auto names = std::make_unique<SkinNameList>();
  for (int32_t i = 0; i < ListSize(count); ++i) {
    auto name = std::make_unique<CModuleMesh>();
    name->id = std::string(cursor.Next());
    names->Append(std::move(name));
  }
  return names;
}

std::unique_ptr<CModuleFaceTexture> ReadFaceTexture(TokenCursor& cursor) {
  auto texture = std::make_unique<CModuleFaceTexture>();
  texture->id = std::string(cursor.Next());
  const std::string_view color = cursor.Next();
  // UnsignedRule stops silently at a stray character, so the token goes through CheckInteger
  // first.
  CheckInteger(color);
  // Converted as unsigned so that a colour with the top bit set keeps its value: 4278190080 stays
  // 0xff000000.
  texture->color.value = UnsignedRule(color);
  // Both counts stand before the first list in the file, so both must be read before either loop
  // starts.
  int32_t materials = cursor.NextInteger();
  int32_t colors = cursor.NextInteger();
  for (int32_t i = 0; i < ListSize(materials); ++i) {
    auto name = std::make_unique<CModuleMesh>();
    name->id = std::string(cursor.Next());
    texture->hair_materials.Append(std::move(name));
  }
  for (int32_t i = 0; i < ListSize(colors); ++i) {
    auto color = std::make_unique<CModuleColorCode>();
    color->value = static_cast<uint64_t>(cursor.NextInt64());
    texture->hair_colors.Append(std::move(color));
  }
  return texture;
}

// Reads one constraint as value, comparison, term count and then the terms. A term borrows
// CModuleFaceKey, with the coefficient in value_1 and the face key number in integer_1; its other
// fields stay unset. Without terms the list stays null.
std::unique_ptr<CModuleFaceKeyConstraint> ReadConstraint(TokenCursor& cursor) {
  auto constraint = std::make_unique<CModuleFaceKeyConstraint>();
  constraint->value = cursor.NextFloat();
  constraint->comparison = cursor.NextInteger();
  int32_t count = cursor.NextInteger();
  if (count > 0) {
    constraint->terms = std::make_unique<RecordList<CModuleFaceKey>>();
    for (int32_t i = 0; i < ListSize(count); ++i) {
      auto term = std::make_unique<CModuleFaceKey>();
      term->value_1 = cursor.NextFloat();
      term->integer_1 = cursor.NextInteger();
      constraint->terms->Append(std::move(term));
    }
  }
  return constraint;
}

// One attempt: a token that reads whole as a number is used up and gives no skin.
std::unique_ptr<CModuleSkin> ReadSkin(TokenCursor& cursor, int32_t /*index*/, const CodePage& code_page) {
  if (!cursor.HasToken()) return nullptr;
  std::string_view first = cursor.Next();
  // The cursor has already moved past the number, so another attempt starts at the token after it.
  if (IsNumber(first)) return nullptr;
  auto skin = std::make_unique<CModuleSkin>();
  skin->id = std::string(first);
  skin->flags = cursor.NextInteger();
  skin->body_mesh = std::string(cursor.Next());
  skin->calf_mesh = std::string(cursor.Next());
  skin->hand_mesh = std::string(cursor.Next());
  skin->head_mesh = std::string(cursor.Next());

  // This variable is used again for the later lists, so each count has to be read just before its
  // own list.
  int32_t count = cursor.NextInteger();
  if (count > 0) {
    skin->face_keys = std::make_unique<RecordList<CModuleFaceKey>>();
    for (int32_t i = 0; i < ListSize(count); ++i) {
      auto key = std::make_unique<CModuleFaceKey>();
      key->id = std::string(cursor.Next());
      key->integer_1 = cursor.NextInteger();
      key->integer_2 = cursor.NextInteger();
      key->value_1 = cursor.NextFloat();
      key->value_2 = cursor.NextFloat();
      // The label is the one field of a skin that is converted with the code page; the others are
      // copied as they stand.
      key->label = DisplayText(cursor.Next(), code_page);
      skin->face_keys->Append(std::move(key));
    }
  }

  // Four lists of the same form in a row, told apart only by their order.
  skin->hair_meshes = ReadNames(cursor);
  skin->beard_meshes = ReadNames(cursor);
  skin->hair_textures = ReadNames(cursor);
  skin->beard_textures = ReadNames(cursor);

  count = cursor.NextInteger();
  if (count > 0) {
    skin->face_textures = std::make_unique<RecordList<CModuleFaceTexture>>();
    for (int32_t i = 0; i < ListSize(count); ++i) skin->face_textures->Append(ReadFaceTexture(cursor));
  }

  count = cursor.NextInteger();
  if (count >= 1) {
    skin->voices = std::make_unique<RecordList<CModuleSound>>();
    for (int32_t i = 0; i < ListSize(count); ++i) {
      auto voice = std::make_unique<CModuleSound>();
      // Here index holds the voice type from the file, not the position in the list. VoiceName
      // later turns it into a name.
      voice->index = cursor.NextInteger();
      voice->id = std::string(cursor.Next());
      skin->voices->Append(std::move(voice));
    }
  }

  skin->skeleton = std::string(cursor.Next());
  skin->scale = cursor.NextFloat();
  skin->blood_particles_1 = cursor.NextInteger();
  skin->blood_particles_2 = cursor.NextInteger();

  count = cursor.NextInteger();
  if (count > 0) {
    skin->face_key_constraints = std::make_unique<RecordList<CModuleFaceKeyConstraint>>();
    for (int32_t i = 0; i < ListSize(count); ++i) skin->face_key_constraints->Append(ReadConstraint(cursor));
  }
  return skin;
}

// Names the values 1 to 7 and prints others as a number: 3 gives the name at position 2 and 8
// gives "8". The cast makes a negative value print as unsigned, so -1 becomes 4294967295.
std::string SkinFlagsText(int32_t flags, const ModuleSystemNames* names) {
  if (flags >= 1 && flags <= 7) return FlagNameOrNumber(names, kSkinFlagNames[flags - 1], static_cast<uint64_t>(flags));
  return DecimalText(static_cast<uint32_t>(flags));
}

// Types 0 to 7 have names. Others are printed as signed numbers, so 8 gives "8" and -1 gives "-1".
std::string VoiceName(int32_t type, const ModuleSystemNames* names) {
  if (type >= 0 && type < static_cast<int32_t>(std::size(kVoiceNames))) {
    return FlagNameOrNumber(names, kVoiceNames[type], static_cast<uint64_t>(type));
  }
  return DecimalText(type);
}

// Prints the two integers, the two floats and the label of each key; the key's id is read but has
// no place in the tuple. Each tuple, the last included, ends with a comma, which Python allows in
// a list.
void AppendFaceKeys(std::string& out, const RecordList<CModuleFaceKey>* keys) {
  out += '[';
  if (keys) {
    for (const CModuleFaceKey& key : *keys) {
      out += '(';
      out += DecimalText(key.integer_1);
      out += ", ";
      out += DecimalText(key.integer_2);
      out += ", ";
      AppendFloat(out, key.value_1);
      out += ", ";
      AppendFloat(out, key.value_2);
      out += ", ";
      AppendQuoted(out, key.label);
      out += "),\r\n";
    }
  }
  out += ']';
}

// Quoted names separated by ", ", without the brackets.
void AppendNames(std::string& out, const SkinNameList& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    AppendQuoted(out, names[i].id);
  }
}

// Prints the brackets even for a null list, so the tuple keeps its number of elements.
void AppendNameList(std::string& out, const SkinNameList* names) {
  out += '[';
  if (names) AppendNames(out, *names);
  out += ']';
}

void AppendFaceTextures(std::string& out, const RecordList<CModuleFaceTexture>* textures) {
  out += '[';
  if (textures) {
    for (const CModuleFaceTexture& texture : *textures) {
      out += '(';
      AppendQuoted(out, texture.id);
      out += ", ";
      // Colours are printed in hexadecimal, here and in the list of hair colours below.
      AppendHex(out, texture.color.value);
      out += ", [";
      AppendNames(out, texture.hair_materials);
      out += "], [";
      for (size_t i = 0; i < texture.hair_colors.size(); ++i) {
        if (i > 0) out += ", ";
        AppendHex(out, texture.hair_colors[i].value);
      }
      out += "]),\r\n";
    }
  }
  out += ']';
}

void AppendVoices(std::string& out, const RecordList<CModuleSound>* voices, const ModuleSystemNames* names) {
  out += '[';
  if (voices) {
    // Loops by index because no comma may follow the last voice.
    for (size_t i = 0; i < voices->size(); ++i) {
      const CModuleSound& voice = (*voices)[i];
      out += '(';
      out += VoiceName(voice.index, names);
      out += ", ";
      AppendQuoted(out, voice.id);
      out += ')';
      if (i + 1 < voices->size()) out += ", ";
    }
  }
  out += ']';
}

void AppendConstraints(std::string& out, const RecordList<CModuleFaceKeyConstraint>* constraints) {
  out += '[';
  if (constraints) {
    for (size_t i = 0; i < constraints->size(); ++i) {
      const CModuleFaceKeyConstraint& constraint = (*constraints)[i];
      out += '[';
      AppendFloat(out, constraint.value);
      // Only the sign counts: above zero is greater than, while zero and negative values both give
      // less than. The text brings its own trailing comma, so a constraint without terms ends in
      // ", ]", which is still a valid Python list.
      out += constraint.comparison > 0 ? ", comp_greater_than, " : ", comp_less_than, ";
      if (constraint.terms) {
        for (size_t t = 0; t < constraint.terms->size(); ++t) {
          const CModuleFaceKey& term = (*constraint.terms)[t];
          out += '(';
          AppendFloat(out, term.value_1);
          out += ", ";
          // Written bare, as one of the names the preamble assigns, or as a number when the key is
          // outside the table.
          out += FaceKeyName(term.integer_1);
          out += ')';
          if (t + 1 < constraint.terms->size()) out += ", ";
        }
      }
      out += ']';
      // The comma goes before the line break and is left out after the last constraint.
      if (i + 1 < constraints->size()) out += ',';
      out += "\r\n";
    }
  }
  out += ']';
}

// The particle system's id when the number names one, else 0 for none.
std::string BloodParticlesText(int32_t number, const CModuleDatabase& database) {
  // Zero means no particles and is answered before the lookup, so a record with number 0 is not
  // used.
  if (number == 0) return "0";
  const CModuleObject* system = FindByIndex(database.particle_systems.get(), number);
  if (!system) return "0";
  // A record without an id keeps its number, so the entry stays valid.
  if (system->id.empty()) return DecimalText(number);
  return IdFileName(system->id);
}

}  // namespace

// Reads whole skins whatever the mode. The parser takes the cursor itself instead of the text of a
// record, because the tokens alone tell where a skin ends.
Loaded<CModuleSkin> LoadSkins(const ConversionContext& context, const std::filesystem::path& path,
                              LoadMode /*mode: one form*/) {
  return LoadRecords<CModuleSkin>(
      path, kSkinsLayout, context.code_page,
      [&context](TokenCursor& cursor, int32_t index) { return ReadSkin(cursor, index, context.code_page); });
}

// Gives the table name for 0 to 26 and the plain number otherwise, so 27 gives "27" and -1 gives
// "-1".
std::string FaceKeyName(int32_t number) {
  if (number >= 0 && number < static_cast<int32_t>(std::size(kFaceKeyNames))) {
    return std::string(kFaceKeyNames[number]);
  }
  return DecimalText(number);
}

// Prints the fields in the order the preamble lists them. Python reads the tuple by position, so a
// missing field still has to leave its empty list, empty string or 0.
WriteResult WriteSkins(const CModuleDatabase& database, ConversionContext& context,
                       const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kPreamble,
      [&] { return LoadSkins(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& skins) {
        std::string entry;
        for (const CModuleSkin& skin : *skins) {
          // Replaces the previous skin's text with a single bracket while the string can keep its
          // buffer.
          entry.assign(1, '(');
          AppendQuoted(entry, skin.id);
          entry += ", ";
          entry += SkinFlagsText(skin.flags, context.module_system);
          entry += ",\r\n";
          for (const std::string* mesh : {&skin.body_mesh, &skin.calf_mesh, &skin.hand_mesh, &skin.head_mesh}) {
            // Compares addresses, not names, so the comma is right even when two of the meshes
            // have the same name.
            if (mesh != &skin.body_mesh) entry += ", ";
            AppendQuoted(entry, *mesh);
          }
          entry += ",\r\n";
          AppendFaceKeys(entry, skin.face_keys.get());
          entry += ",\r\n";
          // The loop goes over pointers to the owning pointers, since a unique_ptr cannot be
          // copied into the list. The lists stay with the skin, and names->get() may be null.
          for (const auto* names : {&skin.hair_meshes, &skin.beard_meshes, &skin.hair_textures, &skin.beard_textures}) {
            AppendNameList(entry, names->get());
            entry += ",\r\n";
          }
          AppendFaceTextures(entry, skin.face_textures.get());
          entry += ",\r\n";
          AppendVoices(entry, skin.voices.get(), context.module_system);
          entry += ",\r\n";
          AppendQuoted(entry, skin.skeleton);
          entry += ", ";
          AppendFloat(entry, skin.scale);
          entry += ",\r\n";
          entry += BloodParticlesText(skin.blood_particles_1, database);
          entry += ", ";
          entry += BloodParticlesText(skin.blood_particles_2, database);
          entry += ", \r\n";
          AppendConstraints(entry, skin.face_key_constraints.get());
          entry += "\r\n),\r\n\r\n";
          out.put(entry);
        }
      });
}

}  // namespace zce
