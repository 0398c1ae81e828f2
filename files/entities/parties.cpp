/*
 * Reads party records into CModuleParty objects and writes them out as the tuples of a Python
 * list. WriteParties gives WriteModuleFile a loader and an entry writer: LoadParties runs
 * ParseParty on the records, and AppendParty then renders one tuple per party. Numbers that point
 * at menus, templates, factions, troops or other parties are turned into ids through the database.
 * The text helpers work towards the return trip, so that the Python expression gives the stored
 * number again.
 */
#include "files/entities/parties.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "codec/vocabulary.h"
#include "files/entities/references.h"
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

// Ends with the list still open, so the entries follow directly. The no_menu line has to stay,
// since AppendParty hands that name to Reference as the fallback for the menu field.
const std::string_view kPartiesPreamble =
    "from header_common import *\r\n"
    "from header_parties import *\r\n"
    "from ID_troops import *\r\n"
    "from ID_factions import *\r\n"
    "from ID_party_templates import *\r\n"
    "from ID_map_icons import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each party record contains the following fields:\r\n"
    "#  1) Party id (string): used to refer to the party in other files. The prefix p_ is added to it.\r\n"
    "#  2) Name (string): shown on map.\r\n"
    "#  3) Flags (int): see header_parties.py for the pf_ constants.\r\n"
    "#  4) Menu (int): the menu opened on an encounter; 0 keeps the default encounter system.\r\n"
    "#  5) Party template (int): pt_none when there is none.\r\n"
    "#  6) Faction (int): the faction id of the party.\r\n"
    "#  7) Personality (int): courage and aggressiveness, see header_parties.py.\r\n"
    "#  8) AI behavior (int): what the party does on the map (ai_bhvr_ constants).\r\n"
    "#  9) AI target party (int): the party the behavior refers to.\r\n"
    "# 10) Initial coordinates (float, float): where the party starts on the map.\r\n"
    "# 11) List of stacks: each one a tuple of\r\n"
    "#     troop id (int), number of troops (int), member flags (int); pmf_is_prisoner marks prisoners.\r\n"
    "# 12) Party direction in degrees (int): optional.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "no_menu = 0\r\n"
    "pf_town = pf_is_static|pf_always_visible|pf_show_faction|pf_label_large\r\n"
    "pf_castle = pf_is_static|pf_always_visible|pf_show_faction|pf_label_medium\r\n"
    "pf_village = pf_is_static|pf_always_visible|pf_hide_defenders|pf_label_small\r\n"
    "\r\n"
    "parties = [\r\n"
    "\r\n";

namespace {

// Field reads that fail when no token is left, so a parse can stop there.
class FieldReader {
 public:
  // Holds a reference, so the cursor must outlive the reader; reads made through either one move
  // the same position.
  explicit FieldReader(TokenCursor& cursor) : cursor_(cursor) {}
  bool Int(int32_t& field) { return Take([&] { field = cursor_.NextInteger(); }); }
  // The cast keeps the bit pattern: -1 in the file becomes 0xFFFFFFFF.
  bool UInt(uint32_t& field) { return Take([&] { field = static_cast<uint32_t>(cursor_.NextInteger()); }); }
  bool Float(double& field) { return Take([&] { field = cursor_.NextFloat(); }); }
  bool Skip() { return Take([&] { cursor_.Next(); }); }

 private:
  // Tests for a token before the read runs, so a field keeps its default when the record ends
  // early and the false result stops an && chain there.
  template <class Read>
  bool Take(Read read) {
    if (!cursor_.HasToken()) return false;
    read();
    return true;
  }
  TokenCursor& cursor_;
};

constexpr int32_t kMaxPartyStacks = 299;

// Gives null only when the record ends before the id. Any later shortage gives the party with the
// fields read so far and defaults for the rest.
std::unique_ptr<CModuleParty> ParseParty(std::string_view record_text, int32_t index, LoadMode mode,
                                         const CodePage& code_page) {
  TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
  // The id is the fourth token; the index comes from the caller, not from the tokens dropped here.
  for (int skipped = 0; skipped < 3; ++skipped) cursor.Next();
  if (!cursor.HasToken()) return nullptr;
  auto party = std::make_unique<CModuleParty>();
  party->index = index;
  party->id = std::string(cursor.Next());
  if (mode == LoadMode::kNamesOnly) return party;
  if (!cursor.HasToken()) return party;
  party->name = std::string(cursor.Next());
  if (!cursor.HasToken()) return party;
  // Needs a 64-bit read, because the goods and gold counts sit above bit 47.
  party->flags = static_cast<uint64_t>(cursor.NextInt64());
  FieldReader read(cursor);
  int32_t stack_count = 0;
  // Operands of && run left to right, so the order of these calls is the order of the tokens.
  // Reordering them, or dropping a Skip, shifts every later field. Five tokens are passed over
  // between y and the stack count.
  if (!(read.Int(party->menu) && read.Int(party->party_template) && read.Int(party->faction) &&
        read.UInt(party->personality) && read.Skip() && read.UInt(party->ai_behavior) &&
        read.Int(party->ai_target_party) && read.Skip() && read.Float(party->initial_x) &&
        read.Float(party->initial_y) && read.Skip() && read.Skip() && read.Skip() && read.Skip() && read.Skip() &&
        read.Int(stack_count))) {
    return party;
  }
  // With a count of 0 nothing is read here and the very next token is the direction.
  if (stack_count >= 1 && stack_count <= kMaxPartyStacks) {
    for (int32_t i = 0; i < stack_count; ++i) {
      if (!cursor.HasToken()) return party;
      // Added before its numbers are read, so a stack cut short stays in the list with defaults. A
      // full stack takes four tokens, the third of them unused.
      CModuleTroop& stack = party->stacks.emplace_back();
      if (!(read.Int(stack.index) && read.Int(stack.stack_size) && read.Skip() && read.Int(stack.stack_flags))) {
        return party;
      }
    }
  }
  if (cursor.HasToken()) party->direction = cursor.NextFloat();
  return party;
}

void AppendParty(std::string& out, const CModuleParty& party, const CModuleDatabase& database,
                 const CodePage& code_page, const ModuleSystemNames* names) {
  std::string_view id = party.id;
  // Removes one leading prefix and no more: p_town_1 gives town_1, and an id without the prefix
  // stays as it is.
  if (id.starts_with("p_")) id.remove_prefix(2);
  out += "(\"";
  out += id;
  out += "\", \"";
  AppendEscaped(out, party.name, code_page);
  out += "\", ";
  // Only the party at index 0 may have map icon 0 written by name.
  out += PartyFlagWordText(party.flags, database, party.index == 0, names);
  out += ", ";
  out += Reference(database.menus.get(), party.menu, "no_menu");
  out += ", ";
  out += Reference(database.party_templates.get(), party.party_template, "pt_none");
  out += ", ";
  out += Reference(database.factions.get(), party.faction, "0");
  out += ", ";
  out += PartyPersonalityText(party.personality, names);
  out += ", ";
  out += AiBehaviorText(party.ai_behavior, names);
  out += ", ";
  out += Reference(database.parties.get(), party.ai_target_party, "0");
  out += ", (";
  AppendFloat(out, party.initial_x);
  out += ", ";
  AppendFloat(out, party.initial_y);
  out += "), [";
  bool first = true;
  for (const CModuleTroop& stack : party.stacks) {
    if (!first) out += ',';
    first = false;
    const std::string* troop = IdByIndex(database.troops.get(), stack.index);
    out += '(';
    out += troop ? IdFileName(*troop) : std::string("0");
    out += ", " + DecimalText(stack.stack_size) + ", " + DecimalText(stack.stack_flags) + ")";
  }
  out += "], " + DirectionDegreesText(party.direction) + "),\r\n";
}

}  // namespace

Loaded<CModuleParty> LoadParties(const ConversionContext& context, const std::filesystem::path& path,
                                 LoadMode mode) {
  return LoadRecords<CModuleParty>(path, kPartiesLayout, context.code_page,
                                   ParseInMode(mode, context.code_page, ParseParty));
}

namespace {

// Bits with no pf_ name (bits 32-47 have none) and unnamed_icon go to one
// number after the names, so the word keeps its stored value.
std::string FlagText(uint64_t flags, uint64_t unnamed_icon, const ModuleSystemNames* names) {
  // Built on the first call and shared by later ones; only names changes from call to call.
  static const std::vector<ConstRow> rows = RowsWithPrefix(ConstantNameTable(), {"pf_"});
  std::string text;
  // Keeps bits 8 to 47; the icon byte and the two counts are handled apart. For 0x0205000000000112
  // this leaves 0x100, with goods 5, gold 2 (written as 40) and icon 0x12.
  uint64_t remaining = flags & 0x0000FFFFFFFFFF00ull;
  AppendFlagNames(
      text, remaining, rows, [](const ConstRow& row) { return kFits32(row) && row.value != 0; }, names);
  // The low byte of remaining is already clear, so the icon number cannot collide with a flag bit.
  AppendFlagNumber(text, remaining | unnamed_icon);
  const unsigned goods = static_cast<unsigned>((flags >> 48) & 0xFF);
  const unsigned gold = static_cast<unsigned>((flags >> 56) & 0xFF);
  if (goods != 0) {
    if (!text.empty()) text += '|';
    text += "carries_goods(" + DecimalText(goods) + ")";
  }
  if (gold != 0) {
    if (!text.empty()) text += '|';
    text += "carries_gold(" + DecimalText(gold * 20) + ")";
  }
  if (text.empty()) return "0";
  return text;
}

}  // namespace

std::string PartyFlagText(uint64_t flags, const ModuleSystemNames* names) { return FlagText(flags, 0, names); }

std::string PartyFlagWordText(uint64_t flags, const CModuleDatabase& database, bool name_icon_zero,
                              const ModuleSystemNames* names) {
  const int32_t icon = static_cast<int32_t>(flags & 0xFF);
  const std::string* icon_id =
      icon != 0 || name_icon_zero ? IdByIndex(database.map_icons.get(), icon) : nullptr;
  // The icon goes out once: as a number inside this text when it has no id, otherwise as the id
  // joined below.
  std::string text = FlagText(flags, icon_id ? 0 : static_cast<uint64_t>(icon), names);
  if (!icon_id) return text;
  // A lone "0" means no flags, so the id replaces it instead of being joined to it.
  return text == "0" ? *icon_id : text + "|" + *icon_id;
}

std::string PartyPersonalityText(uint32_t personality, const ModuleSystemNames* names) {
  static const std::vector<ConstRow> rows = RowsWithPrefix(ConstantNameTable(), {"courage_", "aggressiveness_"});
  std::string text;
  // Widened to the 64-bit word the flag helpers also use in FlagText; the upper half stays 0.
  uint64_t remaining = personality;
  AppendFlagNames(text, remaining, rows, kFits32, names);
  AppendFlagNumber(text, remaining);
  if (text.empty()) return "0";
  return text;
}

std::string AiBehaviorText(uint32_t ai_behavior, const ModuleSystemNames* names) {
  static const std::vector<ConstRow> rows = RowsWithPrefix(ConstantNameTable(), {"ai_bhvr_"});
  std::string text;
  uint64_t remaining = ai_behavior;
  AppendFlagNames(text, remaining, rows, kFits32, names);
  // All or nothing: if one bit has no name, the names found are dropped and the whole value is
  // printed, not just what remains.
  if (text.empty() || remaining != 0) return DecimalText(ai_behavior);
  return text;
}

std::string DirectionDegreesText(double radians) {
  // Must equal the factor used when the degrees are turned back into radians; a more exact pi
  // could change the last printed digit.
  constexpr double kRadiansPerDegree = 3.1415926 / 180.0;
  // Infinity and NaN have no decimals to search for, so they skip the loop.
  if (!std::isfinite(radians)) {
    std::string text;
    AppendFloat(text, radians);
    return text;
  }
  // A finite double has at most 309 digits before the point, so 512 leaves room for the sign, the
  // point and 17 decimals.
  char wanted[512];
  char candidate[512];
  std::snprintf(wanted, sizeof wanted, "%f", radians);
  const double degrees = radians / kRadiansPerDegree;
  // Fixed notation: the fewest decimals that give the same text back.
  for (int decimals = 0; decimals <= 17; ++decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, degrees);
    // Repeats the return trip on the rounded text. For 1.570796 the degrees are about 89.99998;
    // with 0 decimals that is "90", which converts to 1.5707963 and prints as 1.570796, so "90" is
    // the result.
    std::snprintf(candidate, sizeof candidate, "%f", kRadiansPerDegree * std::strtod(text, nullptr));
    // Python reads "-0" as the integer 0, which has no sign.
    if (std::strcmp(candidate, wanted) == 0) return std::strcmp(text, "-0") == 0 ? "-0.0" : text;
  }
  // Reached when none of the 18 tries matched; 17 significant digits are enough to identify a
  // double.
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", degrees);
  return text;
}

WriteResult WriteParties(const CModuleDatabase& database, ConversionContext& context,
                         const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  // The parties are read in full from the input file here; the database only supplies the ids they
  // refer to.
  return WriteModuleFile(
      output_path, context, kPartiesPreamble,
      [&] { return LoadParties(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& parties) {
        std::string entry;
        for (const CModuleParty& party : *parties) {
          // AppendParty only appends, so without this each entry would repeat the ones before it.
          entry.clear();
          AppendParty(entry, party, database, context.code_page, context.module_system);
          out.put(entry);
        }
      });
}

}  // namespace zce
