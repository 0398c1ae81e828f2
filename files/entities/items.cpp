/*
 * Reads item records from a module's item file and writes them out as Python source for the module
 * system. Full loading, block location and writing share one parser, which walks a single token
 * cursor through the record in file order and stops quietly where the tokens run out. A BlockKeep
 * value tells it what to do with trigger blocks; writing instead halts it before the triggers and
 * goes on with the same cursor, so the blocks are printed as they are read. The text functions
 * turn packed flag words into names and put leftover bits at the end as a number, so that a word
 * keeps its value.
 */
#include "files/entities/items.h"

#include <iterator>
#include <vector>

#include "codec/block.h"
#include "codec/vocabulary.h"
#include "files/assets/meshes.h"
#include "files/block_sites.h"
#include "files/entities/factions.h"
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

// ItemModifierText writes the imodbits_ names without checking them against the user's folder,
// because they are defined here. A group in kModifierGroups therefore needs a definition in this
// text with the same bits, and imodbits_none must stay for items with no modifiers. The text ends
// inside the open items list, where the records follow.
const std::string_view kItemsPreamble =
    "from module_constants import *\r\n"
    "from ID_factions import *\r\n"
    "from header_items import  *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n"
    "\r\n"
    "# A module-system compiler may bring item helpers with finer packing than header_items.py\r\n"
    "# (weights to 0.01 kg, larger hit points and quantities); they are used when present.\r\n"
    "try:\r\n"
    "  import compiler as _compiler\r\n"
    "  if hasattr(_compiler, \"AGGREGATE\"):\r\n"
    "    from compiler import *\r\n"
    "except ImportError:\r\n"
    "  pass\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each item record contains the following fields:\r\n"
    "#  1) Item id: used for referencing items in other files. The prefix itm_ is added automatically.\r\n"
    "#  2) Item name: the name shown in the inventory window.\r\n"
    "#  3) List of meshes: tuples of a mesh name and the modifier bits the mesh matches.\r\n"
    "#     The first mesh of the list is the default one; the others are shown instead of it\r\n"
    "#     for the modifiers they match, or as ixmesh_inventory, ixmesh_flying_ammo, ixmesh_carry.\r\n"
    "#  4) Item flags. See header_items.py for the names.\r\n"
    "#  5) Item capabilities: the animations the item is used with. See header_items.py.\r\n"
    "#  6) Item value: the base price before modifiers and trade are applied.\r\n"
    "#  7) Item stats: bitwise-or of weight, abundance, difficulty, armor, speed rating and so on.\r\n"
    "#  8) Modifier bits: the modifiers that an item of this kind may be given.\r\n"
    "#  9) [Optional] Triggers: a list of simple triggers, each a check interval and an\r\n"
    "#     operation block.\r\n"
    "# 10) [Optional] Factions: the factions in which the item can be found as merchandise.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "# Some constants for ease of use.\r\n"
    "imodbits_none = 0\r\n"
    "imodbits_horse_basic = imodbit_swaybacked|imodbit_lame|imodbit_spirited|imodbit_heavy|imodbit_stubborn\r\n"
    "imodbits_cloth  = imodbit_tattered | imodbit_ragged | imodbit_sturdy | imodbit_thick | imodbit_hardened\r\n"
    "imodbits_armor  = imodbit_rusty | imodbit_battered | imodbit_crude | imodbit_thick | imodbit_reinforced |imodbit_lordly\r\n"
    "imodbits_plate  = imodbit_cracked | imodbit_rusty | imodbit_battered | imodbit_crude | imodbit_thick | imodbit_reinforced |imodbit_lordly\r\n"
    "imodbits_polearm = imodbit_cracked | imodbit_bent | imodbit_balanced\r\n"
    "imodbits_shield  = imodbit_cracked | imodbit_battered |imodbit_thick | imodbit_reinforced\r\n"
    "imodbits_sword   = imodbit_rusty | imodbit_chipped | imodbit_balanced |imodbit_tempered\r\n"
    "imodbits_sword_high   = imodbit_rusty | imodbit_chipped | imodbit_balanced |imodbit_tempered|imodbit_masterwork\r\n"
    "imodbits_axe   = imodbit_rusty | imodbit_chipped | imodbit_heavy\r\n"
    "imodbits_mace   = imodbit_rusty | imodbit_chipped | imodbit_heavy\r\n"
    "imodbits_pick   = imodbit_rusty | imodbit_chipped | imodbit_balanced | imodbit_heavy\r\n"
    "imodbits_bow = imodbit_cracked | imodbit_bent | imodbit_strong |imodbit_masterwork\r\n"
    "imodbits_crossbow = imodbit_cracked | imodbit_bent | imodbit_masterwork\r\n"
    "imodbits_missile   = imodbit_bent | imodbit_large_bag\r\n"
    "imodbits_thrown   = imodbit_bent | imodbit_heavy| imodbit_balanced| imodbit_large_bag\r\n"
    "imodbits_thrown_minus_heavy = imodbit_bent | imodbit_balanced| imodbit_large_bag\r\n"
    "\r\n"
    "imodbits_horse_good = imodbit_spirited|imodbit_heavy\r\n"
    "imodbits_good   = imodbit_sturdy | imodbit_thick | imodbit_hardened | imodbit_reinforced\r\n"
    "imodbits_bad    = imodbit_rusty | imodbit_chipped | imodbit_tattered | imodbit_ragged | imodbit_cracked | imodbit_bent\r\n"
    "\r\n"
    "items = [\r\n"
    "\r\n";

CModuleItem::CModuleItem()
    : flags(WideInteger::FromUnsigned64(0)),
      capabilities(WideInteger::FromUnsigned64(0)),
      modifier_bits(WideInteger::FromUnsigned64(0)) {}

CModuleItem::~CModuleItem() = default;

// Blunt is tested first, so a field with both bits set reads as blunt, and one with neither reads
// as cut.
const char* DamageTypeName(int32_t field) {
  if (field & kDamageBlunt) return "blunt";
  if (field & kDamagePierce) return "pierce";
  return "cut";
}

namespace {

// The file holds these words in decimal. The value is moved to base 16 once parsed, and ToText(10)
// gives the decimal form again on output.
WideInteger ReadWide(std::string_view token) {
  CheckInteger(token);
  WideInteger value = WideInteger::Parse(token, 10);
  value.ConvertBase(16);
  return value;
}

// A list count larger than the record text could describe is cut to the
// text's length, so a damaged count cannot make the loader run away.
int32_t BoundedCount(int32_t count, std::string_view record_text) {
  // A count of 1000000 in a record of 300 characters becomes 300. The cast cannot overflow, since
  // the limit is used only when it is below a 32-bit count. Negative counts pass through and make
  // the callers' loops run zero times.
  int64_t limit = static_cast<int64_t>(record_text.size());
  return count > limit ? static_cast<int32_t>(limit) : count;
}

// Reads the fields in file order; returns at the first missing token. With
// trigger_count, stops before the triggers, leaving their count there.
void ParseItemFields(TokenCursor& cursor, std::string_view record_text, CModuleItem& item, BlockKeep keep,
                     int32_t* trigger_count = nullptr) {
  // A return here or at a later check is not an error: the fields not yet reached keep the values
  // they had at construction, and ParseItem still hands the item back.
  if (!cursor.HasToken()) return;
  item.name = std::string(cursor.Next());
  if (!cursor.HasToken()) return;
  cursor.Next();  // second name
  if (!cursor.HasToken()) return;
  std::string_view mesh_count = cursor.Next();
  // A token that is not a number leaves meshes null but has been consumed, so the flags are still
  // read from the token after it. A count of zero gives an empty list instead, which WriteItems
  // prints the same way, as [].
  if (IsNumber(mesh_count)) {
    item.meshes = std::make_unique<RecordList<CModuleMesh>>();
    int32_t count = BoundedCount(ReadInteger(mesh_count), record_text);
    for (int32_t i = 0; i < count; ++i) {
      auto mesh = std::make_unique<CModuleMesh>();
      mesh->index = i;
      // Running out of tokens does not end the loop. The remaining meshes are appended with just
      // their index set, so the list keeps the length the count asked for.
      if (cursor.HasToken()) mesh->id = std::string(cursor.Next());
      // Read as signed and kept as the same 64 bits unsigned, so -1 becomes a word with every bit
      // set.
      if (cursor.HasToken()) mesh->mesh_modifier = static_cast<uint64_t>(cursor.NextInt64());
      item.meshes->Append(std::move(mesh));
    }
  }
  if (!cursor.HasToken()) return;
  item.flags = ReadWide(cursor.Next());
  // The type is the low byte of the flags: 65538 is 0x10002, which gives type 2. ItemStatText and
  // the listing conditions choose by this number, so it has to be set together with the flags.
  item.item_type = WideInteger::AndSigned64(item.flags, 0xff).ToInt31();
  if (!cursor.HasToken()) return;
  item.capabilities = ReadWide(cursor.Next());
  if (!cursor.HasToken()) return;
  item.price = cursor.NextInteger();
  if (!cursor.HasToken()) return;
  item.modifier_bits = ReadWide(cursor.Next());
  if (!cursor.HasToken()) return;
  item.weight = cursor.NextFloat();
  // The order of these pointers is the order of the numbers in the record, so moving one sends
  // values to the wrong fields. The member names fit some item types only; ItemStatText shows what
  // a field is called for each type.
  int32_t* const stats[] = {&item.abundance,     &item.head_armor,   &item.body_armor,    &item.leg_armor,
                            &item.difficulty,    &item.hit_points,   &item.speed_rating,  &item.missile_speed,
                            &item.weapon_length, &item.max_ammo,     &item.thrust_damage, &item.swing_damage};
  for (int32_t* stat : stats) {
    if (!cursor.HasToken()) return;
    *stat = cursor.NextInteger();
  }
  if (!cursor.HasToken()) return;
  int32_t faction_count = BoundedCount(cursor.NextInteger(), record_text);
  // The list stays null unless there is at least one faction, and WriteItems takes a non-null list
  // as the sign to print the factions field.
  if (faction_count > 0) {
    item.factions = std::make_unique<RecordList<CModuleFaction>>();
    for (int32_t i = 0; i < faction_count; ++i) {
      auto faction = std::make_unique<CModuleFaction>();
      if (cursor.HasToken()) faction->index = cursor.NextInteger();
      item.factions->Append(std::move(faction));
    }
  }
  if (!cursor.HasToken()) return;
  const int32_t triggers = BoundedCount(cursor.NextInteger(), record_text);
  // The cursor now stands at the first trigger's interval, where WriteItems takes over. A record
  // that ends earlier never reaches this assignment, so the caller must set its count to zero
  // beforehand.
  if (trigger_count) {
    *trigger_count = triggers;
    return;
  }
  if (triggers > 0) {
    item.triggers = std::make_unique<RecordList<CModuleSimpleTrigger>>();
    for (int32_t i = 0; i < triggers; ++i) item.triggers->Append(ReadEmbeddedSimpleTrigger(cursor, i, keep));
  }
}

// cursor: TokenCursor::OpenRecord(record_text), alive as long as located blocks.
std::unique_ptr<CModuleItem> ParseItem(TokenCursor& cursor, std::string_view record_text, int32_t index,
                                       BlockKeep keep, int32_t* trigger_count = nullptr) {
  // Null means the record has no token at all. A record with just an id still gives an item.
  if (!cursor.HasToken()) return nullptr;
  auto item = std::make_unique<CModuleItem>();
  item->index = index;
  item->id = std::string(cursor.Next());
  ParseItemFields(cursor, record_text, *item, keep, trigger_count);
  return item;
}

// "|name(value)", the value as a signed or an unsigned 32-bit number.
void AppendStat(std::string& text, std::string_view name, int32_t value) {
  text += '|';
  text += name;
  text += '(';
  AppendInt(text, value);
  text += ')';
}
// The choice between this and AppendStat matters for negative values: -1 comes out as 4294967295
// here and as -1 there.
void AppendUnsignedStat(std::string& text, std::string_view name, int32_t value) {
  text += '|';
  text += name;
  text += '(';
  AppendUnsigned(text, static_cast<uint32_t>(value));
  text += ')';
}
// "|name(amount, type)".
void AppendDamage(std::string& text, std::string_view name, int32_t field) {
  text += '|';
  text += name;
  text += '(';
  AppendInt(text, DamageAmount(field));
  text += ", ";
  text += DamageTypeName(field);
  text += ')';
}

// Flag tests on the low 64 bits: the same answer as masking the wide value
// and comparing, since a mask has no bits above them. A negative value
// covers only the empty mask.
struct FlagBits {
  explicit FlagBits(const WideInteger& value) : low(value.Low64()), negative(value.sign() < 0) {}
  // Every bit of the mask must be present: a word of 0x7 covers 0x6, while 0x5 does not. An empty
  // mask is covered by any word, so a table row with value zero would match everywhere.
  bool CoversAll(uint64_t bits) const { return bits == 0 || (!negative && (low & bits) == bits); }
  uint64_t low;
  bool negative;
};

void AppendName(std::string& text, std::string_view name) {
  if (!text.empty()) text += '|';
  text += name;
}

// A negative word or one wider than 64 bits has no names: the number itself
// (empty for any other word).
std::string WholeWordText(const WideInteger& word) {
  // An empty result tells the caller to go on and build the text from names. It also means that
  // the low 64 bits are then the whole word. For example, 2 to the power of 64 has zero low bits,
  // fails the comparison and is returned as 18446744073709551616.
  if (word.IsZero()) return {};
  if (word.sign() < 0 || !WideInteger::Equal(word, WideInteger::FromUnsigned64(word.Low64()))) return word.ToText(10);
  return {};
}

struct ModifierGroup {
  const char* name;
  uint64_t value;
};

// Order matters, because ItemModifierText takes the first group that fits and removes its bits. A
// group that contains another stands before it: were imodbits_sword (0x6014) tried first, a word
// of 0x26014 would leave 0x20000 over instead of becoming imodbits_sword_high. Of two equal values
// the earlier wins, so 0x40014 is written as imodbits_axe.
constexpr ModifierGroup kModifierGroups[] = {
    {"imodbits_thrown", 0x40000042008},      {"imodbits_thrown_minus_heavy", 0x40000002008},
    {"imodbits_missile", 0x40000000008},     {"imodbits_horse_basic", 0x9c0040000},
    {"imodbits_horse_good", 0x800040000},    {"imodbits_good", 0xf000000},
    {"imodbits_cloth", 0x7600000},           {"imodbits_plate", 0x2a0000a6},
    {"imodbits_armor", 0x2a0000a4},          {"imodbits_shield", 0xa000022},
    {"imodbits_bad", 0x60001e},              {"imodbits_pick", 0x42014},
    {"imodbits_axe", 0x40014},               {"imodbits_mace", 0x40014},
    {"imodbits_sword_high", 0x26014},        {"imodbits_bow", 0xa000a},
    {"imodbits_crossbow", 0x2000a},          {"imodbits_sword", 0x6014},
    {"imodbits_polearm", 0x200a},
};
static_assert(std::size(kModifierGroups) == 19);

// The single-bit modifier rows (imodbit_) of the constant name table, in order.
const std::vector<ConstRow>& ModifierBitRows() {
  // Filtered from the full table on the first call and kept for the life of the program, so the
  // returned reference stays valid and later items skip the filtering. ItemFlagRows works the same
  // way.
  static const std::vector<ConstRow> rows = RowsWithPrefix(ConstantNameTable(), {"imodbit_"});
  return rows;
}

const std::vector<ConstRow>& ItemFlagRows() {
  static const std::vector<ConstRow> rows = RowsWithPrefix(ItemConstantTable(), {"itp_"});
  return rows;
}

std::string FactionText(const CModuleDatabase& database, int32_t index) {
  // The names come from the database's factions, so the same item file gives numbers instead of
  // names when those are absent.
  const CModuleObject* faction = FindByIndex(database.factions, index);
  // A faction the module does not have is written as its number, which the
  // compiler takes as well as a fac_ name.
  if (!faction || faction->id.empty()) {
    std::string number;
    AppendInt(number, index);
    return number;
  }
  return IdFileName(faction->id);
}

}  // namespace

Loaded<CModuleItem> LoadItems(const ConversionContext& context, const std::filesystem::path& path,
                              LoadMode mode) {
  // The trigger blocks are checked, never kept.
  auto whole = [&code_page = context.code_page](std::string_view record_text, int32_t index) {
    // This cursor ends with the call, while located blocks need theirs alive. That is why the
    // blocks are checked here and not located.
    TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
    return ParseItem(cursor, record_text, index, BlockKeep::kCheck);
  };
  // Takes just the index and the id from the record, for callers that need to refer to items but
  // not to read their stats.
  auto names = [](std::string_view record_text, int32_t index) {
    return NamesOnlyRecord<CModuleItem>(index, NamesOnlyId(record_text));
  };
  return LoadRecords<CModuleItem>(path, kItemsLayout, context.code_page, ParseInMode(mode, whole, names));
}

// A name the user's folder lacks leaves its bits to a number at the end.
std::string ItemFlagText(const CModuleItem& item, const ModuleSystemNames* names) {
  if (const std::string whole = WholeWordText(item.flags); !whole.empty()) return whole;
  std::string text;
  // The type byte stays with the bits printed as a number unless named.
  uint64_t unnamed = item.flags.Low64() & 0xFF;
  // With flags 0x10002 and a defined name for type 2, that name opens the text and the type byte
  // is accounted for. Without a defined name, or with a type outside 1 to 20, the byte remains in
  // unnamed and joins the number at the end.
  if (item.item_type >= 1 && item.item_type <= 20) {
    if (const ConstRow* row = FindConstByValue(ItemTypeTable(), item.item_type)) {
      if (FlagNameDefined(names, row->name, static_cast<uint64_t>(row->value))) {
        text = row->name;
        unnamed = 0;
      }
    }
  }
  FlagBits rest(item.flags);
  // The type byte is a number, not a set of flags. Left in, type 3 would also match rows with the
  // values 1 and 2.
  rest.low &= 0xFFFFFFFFFFFFFF00ull;
  uint64_t named = 0;
  for (const ConstRow& row : ItemFlagRows()) {
    const uint64_t bits = static_cast<uint64_t>(row.value);
    if (!rest.CoversAll(bits)) continue;
    if (!FlagNameDefined(names, row.name, bits)) continue;
    AppendName(text, row.name);
    // The bits are collected rather than removed from rest, so rows that share bits can each be
    // named. Repeating a bit does no harm, as the names are joined by bitwise or.
    named |= bits;
  }
  AppendFlagNumber(text, (rest.low & ~named) | unnamed);
  // The field must hold some expression, so an item without type or flags gets a plain zero.
  return text.empty() ? "0" : text;
}

// No names are looked up for capabilities; the whole word goes out in decimal, whatever its sign
// or width.
std::string ItemCapabilityText(const CModuleItem& item) { return item.capabilities.ToText(10); }

std::string ItemModifierText(const CModuleItem& item, const ModuleSystemNames* names) {
  if (const std::string whole = WholeWordText(item.modifier_bits); !whole.empty()) return whole;
  std::string text;
  FlagBits rest(item.modifier_bits);
  for (const ModifierGroup& group : kModifierGroups) {
    if (rest.CoversAll(group.value)) {
      // Removing the bits keeps smaller groups and the single-bit names from repeating them. For
      // 0x26015, imodbits_sword_high takes 0x26014 and leaves 0x1 for the loop below.
      rest.low &= ~group.value;
      AppendName(text, group.name);
    }
  }
  for (const ConstRow& row : ModifierBitRows()) {
    const uint64_t bits = static_cast<uint64_t>(row.value);
    if (!rest.CoversAll(bits)) continue;
    if (FlagNameDefined(names, row.name, bits)) {
      AppendName(text, row.name);
      // Bits are removed only once a name has been written for them, so a name the folder lacks
      // leaves its bit to the number at the end.
      rest.low &= ~bits;
    }
  }
  // Bits with no name (or none the folder defines) as a number, so the word
  // keeps its stored value.
  AppendFlagNumber(text, rest.low);
  return text.empty() ? "imodbits_none" : text;
}

// The record has one fixed set of number fields, and the type decides what they are called:
// missile_speed becomes horse_speed for type 1, shield_height for type 7 and shoot_speed for type
// 8. Weight and abundance are written for every type. Other fields that a type does not name are
// left out, apart from max_ammo.
std::string ItemStatText(const CModuleItem& item) {
  std::string text = "weight(";
  AppendFloat(text, item.weight);
  text += ')';
  AppendUnsignedStat(text, "abundance", item.abundance);
  const int32_t thrust = item.thrust_damage;
  const int32_t swing = item.swing_damage;
  switch (item.item_type) {
    case 1:
      AppendUnsignedStat(text, "difficulty", item.difficulty);
      AppendStat(text, "hit_points", item.hit_points);
      AppendStat(text, "body_armor", item.body_armor);
      AppendStat(text, "horse_speed", item.missile_speed);
      AppendStat(text, "horse_maneuver", item.speed_rating);
      // horse_charge(n) has no damage type in header_items.py and blunt in
      // some compilers' helpers; a charge with a type says it outright.
      if ((thrust & (kDamagePierce | kDamageBlunt)) != 0) {
        AppendDamage(text, "thrust_damage", thrust);
      } else {
        AppendStat(text, "horse_charge", DamageAmount(thrust));
      }
      AppendStat(text, "horse_scale", item.weapon_length);
      break;
    case 2:
    case 3:
    case 4:
      AppendUnsignedStat(text, "difficulty", item.difficulty);
      AppendStat(text, "weapon_length", item.weapon_length);
      AppendStat(text, "spd_rtng", item.speed_rating);
      AppendDamage(text, "swing_damage", swing);
      AppendDamage(text, "thrust_damage", thrust);
      break;
    case 5:
    case 6:
    case 18:
      AppendUnsignedStat(text, "weapon_length", item.weapon_length);
      AppendUnsignedStat(text, "max_ammo", item.max_ammo);
      AppendDamage(text, "thrust_damage", thrust);
      break;
    case 7:
      AppendUnsignedStat(text, "difficulty", item.difficulty);
      AppendStat(text, "hit_points", item.hit_points);
      AppendStat(text, "body_armor", item.body_armor);
      AppendStat(text, "spd_rtng", item.speed_rating);
      AppendStat(text, "shield_width", item.weapon_length);
      // A height of zero is left out, so such a shield is described by its width alone.
      if (item.missile_speed != 0) AppendStat(text, "shield_height", item.missile_speed);
      break;
    case 8:
    case 9:
    case 10:
    case 16:
    case 17:
      AppendUnsignedStat(text, "difficulty", item.difficulty);
      // The accuracy of these types is stored in leg_armor, which the item listing also uses for
      // its {shootAccuracy} variable.
      AppendStat(text, "accuracy", item.leg_armor);
      AppendStat(text, "spd_rtng", item.speed_rating);
      AppendStat(text, "shoot_speed", item.missile_speed);
      AppendUnsignedStat(text, "max_ammo", item.max_ammo);
      AppendDamage(text, "thrust_damage", thrust);
      AppendUnsignedStat(text, "weapon_length", item.weapon_length);
      break;
    case 11:
      // The 0x80000 flag puts max_ammo before food_quality, even when it is zero. Without the
      // flag, a quantity of 50 is still written, but by the check after the switch and so behind
      // food_quality; a quantity of zero is then left out.
      if (!WideInteger::Equal(WideInteger::AndSigned64(item.flags, 0x80000), WideInteger::FromSigned64(0))) {
        AppendUnsignedStat(text, "max_ammo", item.max_ammo);
      }
      // Food quality is stored in head_armor.
      AppendUnsignedStat(text, "food_quality", item.head_armor);
      break;
    case 12:
    case 13:
    case 14:
    case 15:
      AppendUnsignedStat(text, "difficulty", item.difficulty);
      AppendStat(text, "head_armor", item.head_armor);
      AppendStat(text, "body_armor", item.body_armor);
      AppendStat(text, "leg_armor", item.leg_armor);
      break;
    // Types 19 and 20, and numbers with no case above, get weight and abundance, plus max_ammo
    // when it is not zero.
    default:
      break;
  }
  // A quantity the type's fields leave out is still the item's.
  if (item.max_ammo != 0 && text.find("|max_ammo(") == std::string::npos) {
    // The search for the written text keeps types that already printed a quantity from getting it
    // twice. A type 2 item with max_ammo 3 has no such entry and ends in |max_ammo(3).
    AppendUnsignedStat(text, "max_ammo", item.max_ammo);
  }
  return text;
}

bool LocateItemBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  // The cursor is passed in by the walker instead of being opened here, so the block locations in
  // the returned item do not depend on a cursor that ends with this callback.
  return finder.WalkTriggerLists(path, kItemsLayout, [](TokenCursor& cursor, std::string_view text, int32_t index) {
    return ParseItem(cursor, text, index, BlockKeep::kLocation);
  });
}

// Each item is written as it is read, its trigger blocks printed as they are
// read.
WriteResult WriteItems(const CModuleDatabase& database, ConversionContext& context,
                       const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteRecordByRecord(
      input_path, kItemsLayout, output_path, context, kItemsPreamble,
      [&](OutputFile& out, std::string_view record_text, int32_t index) {
        TokenCursor cursor = TokenCursor::OpenRecord(record_text, context.code_page);
        // Must start at zero, since a record that breaks off before its trigger count leaves it
        // untouched.
        int32_t trigger_count = 0;
        // In the record the factions come before the triggers, but in the output they come after.
        // The item therefore holds the factions while the triggers are still waiting on the
        // cursor.
        std::unique_ptr<CModuleItem> record =
            ParseItem(cursor, record_text, index, BlockKeep::kLocation, &trigger_count);
        // Tested before the first put, so a record without an id leaves no partial text in the
        // output.
        if (!record) return false;
        const CModuleItem& item = *record;
        std::string name;
        AppendEscaped(name, item.name, context.code_page);
        // The itm_ prefix is taken off because the module system adds it again when it compiles
        // the file.
        out.put("[\"").put(WithoutPrefix(item.id, "itm_")).put("\", \"").put(name).put("\", [");
        if (item.meshes) {
          bool first = true;
          for (const CModuleMesh& mesh : *item.meshes) {
            if (!first) out.put(", ");
            first = false;
            out.put("(\"").put(mesh.id).put("\", ").put(MeshModifierText(mesh, context.module_system)).put(")");
          }
        }
        out.put("], ").put(ItemFlagText(item, context.module_system)).put(", ").put(ItemCapabilityText(item)).put(", ");
        // Written unsigned, as the listing does with its {price} variable, so a stored -1 appears
        // as 4294967295.
        out.putUInt(static_cast<uint32_t>(item.price));
        out.put(", ").put(ItemStatText(item)).put(", ").put(ItemModifierText(item, context.module_system));
        if (trigger_count > 0) {
          out.put(", [\r\n");
          // As many as the count says, those the record lacks with no interval or block.
          for (int32_t i = 0; i < trigger_count; ++i) {
            // The interval and the block are taken from the same cursor in turn, so both must be
            // read for each trigger, in this order, for the next one to start at the right token.
            out.put("    (").put(IntervalText(cursor.NextFloat())).put(", [\r\n");
            if (cursor.HasToken()) ReadAndPutBlock(cursor, out, database, 2, context);
            out.put("    ]),\r\n");
          }
          out.put("]");
        }
        if (item.factions) {
          // Fields are told apart by position, so factions can be the tenth only if a ninth is
          // there. An item with one faction and no triggers ends in an empty list followed by the
          // faction list.
          if (trigger_count <= 0) out.put(", []");
          out.put(", [");
          bool first = true;
          for (const CModuleFaction& faction : *item.factions) {
            if (!first) out.put(", ");
            first = false;
            out.put(FactionText(database, faction.index));
          }
          out.put("]");
        }
        out.put("], \r\n");
        return true;
      });
}

}  // namespace zce
