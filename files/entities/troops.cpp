/*
 * Parses troop records and writes them out as the rows of a Python list. LoadTroops builds a list
 * of whole troops or of ids alone, while WriteTroops goes through the input record by record:
 * ParseTroop builds one troop, AppendTroop formats it into a reused buffer, and the buffer is put
 * out. Scenes, factions, items and upgrade troops are held as indexes, which AppendTroop turns
 * into ids through the database, so those lists have to be filled before writing. The words in a
 * row depend on the definitions that kTroopsPreamble places ahead of the list.
 */
#include "files/entities/troops.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <iterator>

#include "codec/vocabulary.h"
#include "files/entities/references.h"
#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/display_text.h"
#include "model/output.h"
#include "model/platform.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

// The definitions before the list belong to the row format: AppendTroop writes reserved, no_scene,
// the four attribute words and one word per skill, and Python must know them by then. The position
// in _skill_names sets the shift, four bits per skill: riding is number 24, so riding(3) is 3
// shifted left by 96. The spelling has to agree with SkillNameTable without its skl_ prefix, since
// the rows take their words from there.
const std::string_view kTroopsPreamble =
    "import random\r\n"
    "\r\n"
    "from header_common import *\r\n"
    "from header_items import *\r\n"
    "from header_troops import *\r\n"
    "from header_skills import *\r\n"
    "from ID_troops import *\r\n"
    "from ID_factions import *\r\n"
    "from ID_items import *\r\n"
    "from ID_scenes import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each troop contains the following fields:\r\n"
    "#  1) Troop id (string): used to refer to the troop in other files. The prefix trp_ is added to it automatically.\r\n"
    "#  2) Name (string): the singular name shown in the game, for example in the party window and in battle messages.\r\n"
    "#  3) Plural name (string): shown when the troop stands for more than one person, for example in a stack of ten.\r\n"
    "#  4) Flags (int): see header_troops.py for the tf_ constants (gender, hero, guarantees and so on).\r\n"
    "#  5) Scene (int): the scene and entry point where the troop can be met,\r\n"
    "#     e.g. scn_castle_1|entry(1) places it at entry point 1 of that castle scene.\r\n"
    "#  6) Reserved (int): not used by the game; write reserved or 0.\r\n"
    "#  7) Faction (int): the faction that the troop belongs to, as a fac_ id.\r\n"
    "#  8) Inventory (list): the items the troop carries, e.g. [itm_sword, itm_shield]. Heroes keep the whole list;\r\n"
    "#     regular troops pick their equipment from it each time they are spawned.\r\n"
    "#  9) Attributes (int): for example str_6|agi_6|int_4|cha_5|level(5)\r\n"
    "# 10) Weapon proficiencies (int): for example wp_one_handed(55)|wp_archery(30).\r\n"
    "#     wp(x) gives random proficiencies that lie close to x.\r\n"
    "# 11) Skills (int): for example knows_riding_2|knows_athletics_3\r\n"
    "# 12) Face code (int): copy it from the face generator with ctrl+E while editing a face.\r\n"
    "# 13) Second face code (int): regular troops get random faces between the first code and this one.\r\n"
    "# 14) Troop image (string): a picture shown in conversations in place of the 3D figure of the troop.\r\n"
    "#\r\n"
    "#  Town names used by the examples:\r\n"
    "#  town_1   Ardenmoor\r\n"
    "#  town_2   Belcastra\r\n"
    "#  town_3   Coldharbor\r\n"
    "#  town_4   Dunmere\r\n"
    "#  town_5   Elsworth\r\n"
    "#  town_6   Fenwick\r\n"
    "#  town_7   Greyhollow\r\n"
    "#  town_8   Harrowgate\r\n"
    "#  town_9   Ironvale\r\n"
    "#  town_10  Jadeport\r\n"
    "#  town_11  Kestrel Rock\r\n"
    "#  town_12  Lindenfall\r\n"
    "#  town_13  Marrowby\r\n"
    "#  town_14  Northwatch\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "# Some constant and function declarations to be used below...\r\n"
    "# wp_one_handed () | wp_two_handed () | wp_polearm () | wp_archery () | wp_crossbow () | wp_throwing ()\r\n"
    "def wp(x):\r\n"
    "  n = 0\r\n"
    "  r = 10 + int(x / 10)\r\n"
    "  n |= wp_one_handed(x)\r\n"
    "  n |= wp_two_handed(x)\r\n"
    "  n |= wp_polearm(x)\r\n"
    "  n |= wp_archery(x)\r\n"
    "  n |= wp_crossbow(x)\r\n"
    "  n |= wp_throwing(x)\r\n"
    "  return n\r\n"
    "\r\n"
    "def wpe(m,a,c,t):\r\n"
    "   n = 0\r\n"
    "   n |= wp_one_handed(m)\r\n"
    "   n |= wp_two_handed(m)\r\n"
    "   n |= wp_polearm(m)\r\n"
    "   n |= wp_archery(a)\r\n"
    "   n |= wp_crossbow(c)\r\n"
    "   n |= wp_throwing(t)\r\n"
    "   return n\r\n"
    "\r\n"
    "def wpex(o,w,p,a,c,t):\r\n"
    "   n = 0\r\n"
    "   n |= wp_one_handed(o)\r\n"
    "   n |= wp_two_handed(w)\r\n"
    "   n |= wp_polearm(p)\r\n"
    "   n |= wp_archery(a)\r\n"
    "   n |= wp_crossbow(c)\r\n"
    "   n |= wp_throwing(t)\r\n"
    "   return n\r\n"
    "   \r\n"
    "def wp_melee(x):\r\n"
    "  n = 0\r\n"
    "  r = 10 + int(x / 10)\r\n"
    "  n |= wp_one_handed(x + 20)\r\n"
    "  n |= wp_two_handed(x)\r\n"
    "  n |= wp_polearm(x + 10)\r\n"
    "  return n\r\n"
    "\r\n"
    "reserved = 0\r\n"
    "\r\n"
    "no_scene = 0\r\n"
    "\r\n"
    "tf_guarantee_all = tf_guarantee_boots|tf_guarantee_armor|tf_guarantee_gloves|tf_guarantee_helmet|tf_guarantee_horse|tf_guarantee_shield|tf_guarantee_ranged\r\n"
    "tf_guarantee_all_wo_ranged = tf_guarantee_boots|tf_guarantee_armor|tf_guarantee_gloves|tf_guarantee_helmet|tf_guarantee_horse|tf_guarantee_shield\r\n"
    "\r\n"
    "# Attribute and skill words used below: each returns its value in its place of the packed word.\r\n"
    "def _troop_field(shift, mask):\r\n"
    "  return lambda value: (value & mask) << shift\r\n"
    "\r\n"
    "strength = _troop_field(0, 0xFF)\r\n"
    "agility = _troop_field(8, 0xFF)\r\n"
    "intelligence = _troop_field(16, 0xFF)\r\n"
    "charisma = _troop_field(24, 0xFF)\r\n"
    "\r\n"
    "_skill_names = [\"trade\", \"leadership\", \"prisoner_management\", \"reserved_1\", \"reserved_2\", \"reserved_3\",\r\n"
    "  \"reserved_4\", \"persuasion\", \"engineer\", \"first_aid\", \"surgery\", \"wound_treatment\", \"inventory_management\",\r\n"
    "  \"spotting\", \"pathfinding\", \"tactics\", \"tracking\", \"trainer\", \"reserved_5\", \"reserved_6\", \"reserved_7\",\r\n"
    "  \"reserved_8\", \"looting\", \"horse_archery\", \"riding\", \"athletics\", \"shield\", \"weapon_master\", \"reserved_9\",\r\n"
    "  \"reserved_10\", \"reserved_11\", \"reserved_12\", \"reserved_13\", \"power_draw\", \"power_throw\", \"power_strike\",\r\n"
    "  \"ironflesh\", \"reserved_14\", \"reserved_15\", \"reserved_16\", \"reserved_17\", \"reserved_18\"]\r\n"
    "for _skill_index, _skill_name in enumerate(_skill_names):\r\n"
    "  globals()[_skill_name] = _troop_field(4 * _skill_index, 0xF)\r\n"
    "\r\n"
    "troops = [\r\n"
    "\r\n";

namespace {

// The skill fields are the skill identifiers without "skl_", in skill order.
static_assert(kTroopSkills == 42);

// AppendTroop uses one index for this table and for troop.proficiencies, so the names must stand
// in the order in which the record stores the values.
constexpr const char* kProficiencyFields[] = {
#define NAME(name) name,
#include "tables/proficiency_fields.def"
#undef NAME
};
// A name added or removed without changing the constant would make the loop in AppendTroop skip a
// value or read past the table, so a mismatch stops the build.
static_assert(std::size(kProficiencyFields) == 7 && kTroopProficiencies == 7);

// Leaves the field untouched when no token is left. Callers chain these calls with ||, which stops
// at the first missing token, so the order of the calls is the order of the fields in the file.
bool TakeInt(TokenCursor& cursor, int32_t& field) {
  if (!cursor.HasToken()) return false;
  field = cursor.NextInteger();
  return true;
}

bool TakeUInt(TokenCursor& cursor, uint32_t& field) {
  if (!cursor.HasToken()) return false;
  field = static_cast<uint32_t>(cursor.NextInteger());
  return true;
}

// Each word becomes 16 lower-case hex digits, the first word most significant.
WideInteger ReadFaceCode(TokenCursor& cursor) {
  std::string digits;
  // When the tokens run out early, the words read so far make up the whole number; no zero words
  // are added for the missing ones.
  for (int word = 0; word < 4 && cursor.HasToken(); ++word) {
    // Sixteen digits hold the largest 64-bit word exactly. to_chars writes no terminator, so the
    // end pointer gives the length.
    char hex[16];
    const auto end = std::to_chars(hex, hex + sizeof hex, static_cast<uint64_t>(cursor.NextInt64()), 16).ptr;
    // Zeros go in front to keep each word at its full width: a word of 0x1F becomes 14 zeros and
    // 1f. Without them the words before it would end up too low in the number.
    digits.append(static_cast<size_t>(hex + sizeof hex - end), '0').append(hex, end);
  }
  return WideInteger::Parse(digits, 16);
}

// Reads up to the skill words; false when the tokens ran out first.
bool ReadTroopFields(TokenCursor& cursor, CModuleTroop& troop, const CodePage& code_page) {
  // On a false return the fields already read stay filled and the others keep their defaults, so a
  // truncated record still gives a usable id and whatever came before the cut.
  if (!cursor.HasToken()) return false;
  troop.name = DisplayText(cursor.Next(), code_page);
  if (!cursor.HasToken()) return false;
  troop.plural_name = DisplayText(cursor.Next(), code_page);
  if (!cursor.HasToken()) return false;
  // Kept as the raw token, without DisplayText; AppendTroop escapes it when it writes the row.
  troop.image = std::string(cursor.Next());
  if (!TakeUInt(cursor, troop.flags) || !TakeUInt(cursor, troop.scene)) return false;
  if (!cursor.HasToken()) return false;
  // The value is dropped, but the token has to be consumed or the faction would be read from it.
  // The row gets the word reserved in its place.
  cursor.Next();  // reserved
  if (!TakeInt(cursor, troop.faction) || !TakeInt(cursor, troop.upgrade_troop_1) ||
      !TakeInt(cursor, troop.upgrade_troop_2)) {
    return false;
  }
  troop.inventory.reserve(kTroopInventorySlots);
  troop.modifiers.reserve(kTroopInventorySlots);
  for (int slot = 0; slot < kTroopInventorySlots; ++slot) {
    if (!cursor.HasToken()) return false;
    // Each slot is a pair of tokens, item first. If the record ends between the two, inventory is
    // one entry longer than modifiers, which AppendTroop allows for.
    troop.inventory.push_back(cursor.NextInteger());
    if (!cursor.HasToken()) return false;
    // Read as 64 bits because the modifier index sits in the top byte: from index 128 on, the
    // value no longer fits a signed 32-bit integer.
    troop.modifiers.push_back(static_cast<uint32_t>(cursor.NextInt64()));
  }
  if (!TakeInt(cursor, troop.strength) || !TakeInt(cursor, troop.agility) ||
      !TakeInt(cursor, troop.intelligence) || !TakeInt(cursor, troop.charisma) || !TakeInt(cursor, troop.level)) {
    return false;
  }
  for (int32_t& proficiency : troop.proficiencies) {
    if (!TakeInt(cursor, proficiency)) return false;
  }
  // Word w holds skills 8w..8w+7, four bits each, lowest first.
  for (int word = 0; word < 6; ++word) {
    if (!cursor.HasToken()) return false;
    uint64_t bits = static_cast<uint64_t>(cursor.NextInt64());
    // Six words have room for 48 skills, but there are 42, so the second condition stops the last
    // word after skills 40 and 41. Skill 25 comes from word 3, k 1, which is bits 4 to 7.
    for (int k = 0; k < 8 && word * 8 + k < kTroopSkills; ++k) {
      troop.skills[static_cast<size_t>(word * 8 + k)] = static_cast<uint32_t>((bits >> (4 * k)) & 0xF);
    }
  }
  return true;
}

std::unique_ptr<CModuleTroop> ParseTroop(std::string_view record_text, int32_t index, const CodePage& code_page) {
  TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
  if (!cursor.HasToken()) return nullptr;
  auto troop = std::make_unique<CModuleTroop>();
  troop->index = index;
  troop->id = std::string(cursor.Next());
  // A false result means the tokens are used up, so there is nothing left for the face codes and
  // they keep their defaults.
  if (ReadTroopFields(cursor, *troop, code_page)) {
    troop->face_code_1 = ReadFaceCode(cursor);
    troop->face_code_2 = ReadFaceCode(cursor);
  }
  return troop;
}

// Unlike the general names-only rule, a record without a blank is dropped.
std::unique_ptr<CModuleTroop> ParseTroopName(std::string_view record_text, int32_t index) {
  std::string id = NamesOnlyId(record_text);
  if (id.empty()) return nullptr;
  return NamesOnlyRecord<CModuleTroop>(index, std::move(id));
}

void AppendReference(std::string& out, const RecordListBase* list, int32_t index, std::string_view none) {
  out += Reference(list, index, none);
}

// modifiers_left_out counts the item modifiers that the folder's build cannot hold.
void AppendTroop(std::string& out, const CModuleTroop& troop, const CModuleDatabase& database,
                 const CodePage& code_page, const ModuleSystemNames* names, size_t& modifiers_left_out) {
  // Without module system names there is no build to restrict the output, and the modifiers are
  // written.
  const bool items_only = names && names->Build().troop_items_only;
  out += "[\"";
  out += WithoutPrefix(troop.id, "trp_");
  out += "\", \"";
  out += troop.name;
  out += "\", \"";
  out += troop.plural_name;
  out += "\", ";
  out += TroopFlagText(troop.flags, names);
  out += ", ";
  const int32_t scene_index = static_cast<int32_t>(troop.scene & 0xFFFF);
  const std::string* scene = scene_index != 0 ? IdByIndex(database.scenes.get(), scene_index) : nullptr;
  // A scene the module lacks keeps its number, an entry point without a scene its entry.
  const uint32_t entry = (troop.scene >> 16) & 0xFF;
  // The low 16 bits are the scene index and the next 8 the entry point. A value of 0x20005 is
  // scene 5 with entry 2: the scene's id, or 5 if the module lacks it, followed by |entry(2).
  out += scene ? IdFileName(*scene) : scene_index == 0 ? std::string("no_scene") : DecimalText(scene_index);
  // A known scene gets its entry even when that is 0. An unknown scene or no_scene gets one only
  // when it is not 0.
  if (scene || entry != 0) {
    out += "|entry(";
    out += DecimalText(entry);
    out += ')';
  }
  // The top byte is written in place, not shifted down, so that joining the parts with | gives
  // back the complete scene value.
  if (const uint32_t rest = troop.scene & 0xFF000000u) {
    out += '|';
    out += DecimalText(rest);
  }
  out += ", reserved, ";
  AppendReference(out, database.factions.get(), troop.faction, "0");
  out += ", \r\n    [";
  bool first = true;
  for (size_t slot = 0; slot < troop.inventory.size(); ++slot) {
    const int32_t item = troop.inventory[slot];
    // A negative item marks an empty slot. It is skipped before the comma is handled, so gaps in
    // the inventory leave no stray separators.
    if (item < 0) continue;
    if (!first) out += ", ";
    first = false;
    // The file holds the modifier index shifted into the top byte.
    uint32_t modifier = slot < troop.modifiers.size() ? troop.modifiers[slot] >> 24 : 0;
    // The item itself stays in the list; only its modifier is dropped and counted for the note
    // that WriteTroops adds.
    if (modifier != 0 && items_only) {
      ++modifiers_left_out;
      modifier = 0;
    }
    // An item with a modifier becomes a pair in brackets, [item, 3], and one without is written
    // bare. The closing bracket below must test the same value.
    if (modifier != 0) out += '[';
    // An item the module does not list stays a plain index.
    const std::string* id = IdByIndex(database.items.get(), item);
    if (id) {
      AppendIdFileName(out, *id);
    } else {
      AppendInt(out, item);
    }
    if (modifier != 0) {
      out += ", ";
      out += DecimalText(modifier);
      out += ']';
    }
  }
  out += "], \r\n    ";
  // "%u" of each, as the attributes' field names are written.
  const std::pair<const char*, int64_t> attributes[] = {
      {"strength(", troop.strength},   {")|agility(", troop.agility}, {")|intelligence(", troop.intelligence},
      {")|charisma(", troop.charisma}, {")|level(", troop.level},
  };
  // Every field text after the first begins by closing the parenthesis of the one before, and the
  // text after the loop closes the last. Strength 7 and agility 5 start the line as
  // strength(7)|agility(5).
  for (const auto& [field, value] : attributes) {
    out += field;
    // The cast makes a negative value come out as its unsigned counterpart, so -1 is written as
    // 4294967295.
    AppendUnsigned(out, static_cast<unsigned>(value));
  }
  out += "),\r\n    ";
  for (int i = 0; i < kTroopProficiencies; ++i) {
    if (i) out += '|';
    out += kProficiencyFields[i];
    out += '(';
    AppendUnsigned(out, static_cast<uint32_t>(troop.proficiencies[static_cast<size_t>(i)]));
    out += ')';
  }
  out += ",\r\n    ";
  // The skills' field names, found once.
  static const std::vector<std::string_view> skill_fields = [] {
    // Holds views, not copies, so the strings of the name table have to stay alive as long as this
    // static does.
    std::vector<std::string_view> fields;
    for (const char* name : SkillNameTable()) fields.push_back(WithoutPrefix(name, "skl_"));
    return fields;
  }();
  // Skills at 0 are written too, so each row names all 42. The name table must have at least that
  // many entries, since it is indexed without a check.
  for (int i = 0; i < kTroopSkills; ++i) {
    if (i) out += '|';
    out += skill_fields[static_cast<size_t>(i)];
    out += '(';
    AppendUnsigned(out, troop.skills[static_cast<size_t>(i)]);
    out += ')';
  }
  out += ",\r\n    ";
  out += troop.face_code_1.ToText(16);
  out += ", ";
  out += troop.face_code_2.ToText(16);
  out += ",\r\n    \"";
  AppendEscaped(out, troop.image, code_page);
  out += "\", ";
  // Looked up in the database and not among the troops being written, because WriteTroops holds
  // just one parsed troop at a time and an upgrade may point further down the file.
  AppendReference(out, database.troops.get(), troop.upgrade_troop_1, "0");
  out += ", ";
  AppendReference(out, database.troops.get(), troop.upgrade_troop_2, "0");
  out += "\r\n],\r\n";
}

}  // namespace

Loaded<CModuleTroop> LoadTroops(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode mode) {
  // ParseInMode is given both parsers and the mode, so a names-only load need not read the
  // inventory, skills or face codes.
  return LoadRecords<CModuleTroop>(path, kTroopsLayout, context.code_page,
                                   ParseInMode(mode, context.code_page, ParseTroop, ParseTroopName));
}

std::string TroopFlagText(uint32_t flags, const ModuleSystemNames* names) {
  // Built on the first call and kept, so that the constant table is not filtered again for each
  // troop.
  static const std::vector<ConstRow> rows = RowsWithPrefix(ConstantNameTable(), {"tf_"});
  static constexpr const char* kGenders[] = {"tf_male", "tf_female", "tf_undead"};
  // The low four bits are one number, not separate flags: 2 means tf_undead, not a second bit
  // beside tf_female.
  const uint32_t gender = flags & 0xF;
  std::string text;
  // The size check must come first, as it guards the index into kGenders. A number without a
  // usable name is written in hex, so 3 gives 0x3.
  if (gender < std::size(kGenders) && FlagNameDefined(names, kGenders[gender], gender)) {
    text = kGenders[gender];
  } else {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", gender);
    text = hex;
  }
  uint64_t remaining = flags & ~0xFu;
  // Takes the bits it can name out of remaining. Rows with value 0 are filtered out, as they stand
  // for no bit.
  AppendFlagNames(text, remaining, rows, [](const ConstRow& row) { return kFits32(row) && row.value != 0; }, names);
  // If some bit has no name, the partial text is discarded and the whole word is written as one
  // number. Flags 0x12 with no row for 0x10 give 18, gender included.
  if (remaining != 0) return DecimalText(flags);
  return text;
}

WriteResult WriteTroops(const CModuleDatabase& database, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  std::string entry;
  // Collects the count over all records through the callback's reference capture, so it is
  // complete only after WriteRecordByRecord has returned.
  size_t modifiers_left_out = 0;
  WriteResult result = WriteRecordByRecord(
      input_path, kTroopsLayout, output_path, context, kTroopsPreamble,
      [&](OutputFile& out, std::string_view record_text, int32_t index) {
        std::unique_ptr<CModuleTroop> troop = ParseTroop(record_text, index, context.code_page);
        if (!troop) return false;
        // Clearing keeps the buffer's storage for the next troop; without it each row would repeat
        // the ones before.
        entry.clear();
        AppendTroop(entry, *troop, database, context.code_page, context.module_system, modifiers_left_out);
        out.put(entry);
        return true;
      });
  // A file found unreadable partway was not written: nothing to note.
  const LoadFailure::Kind failed = result.report.kind;
  if (modifiers_left_out > 0 && failed != LoadFailure::Kind::kZeroByte && failed != LoadFailure::Kind::kShortRead) {
    result.build_notes.push_back(PathToUtf8(output_path.filename()) + ": " + DecimalText(modifiers_left_out) +
                                 (modifiers_left_out == 1 ? " item modifier left out" : " item modifiers left out") +
                                 ": the module system's process_troops.py cannot hold one");
  }
  return result;
}

}  // namespace zce
