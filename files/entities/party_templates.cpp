/*
 * Reads party template records and writes them as Python tuples, sharing the flag word text with
 * the party code. LoadPartyTemplates passes records to ParseTemplate, which fills fields for as
 * long as tokens last. WritePartyTemplates loads in full mode and builds one line per template,
 * taking the personality and the stack list from their own helpers and the ids from the database.
 * Unlike a party's stack, a stack here carries a minimum and a maximum number.
 */
#include "files/entities/party_templates.h"

#include <algorithm>

#include "codec/vocabulary.h"
#include "files/entities/parties.h"
#include "files/entities/references.h"
#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/display_text.h"
#include "model/output.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

// Leaves the list open for the entries. They do not depend on the pmf_is_prisoner line, because
// StackText writes member flags as plain numbers.
const std::string_view kPartyTemplatesPreamble =
    "from header_common import *\r\n"
    "from header_parties import *\r\n"
    "from ID_troops import *\r\n"
    "from ID_factions import *\r\n"
    "from ID_map_icons import *\r\n"
    "\r\n"
    "pmf_is_prisoner = 0x0001\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each party template record contains the following fields:\r\n"
    "#  1) Party-template id (string): used to refer to the template in other files. The prefix pt_ is added to it.\r\n"
    "#  2) Name (string): the name given to the parties that are spawned from this template during play.\r\n"
    "#  3) Party flags (int): see header_parties.py for the pf_ constants and the map icon.\r\n"
    "#  4) Menu (int): the menu opened when the player meets such a party; 0 keeps the default encounter system.\r\n"
    "#  5) Faction (int): the faction which the spawned parties belong to (fac_ id).\r\n"
    "#  6) Personality (int): courage and aggressiveness, see header_parties.py.\r\n"
    "#  7) List of stacks: at most 6 tuples of\r\n"
    "#     troop id (int), minimum number (int), maximum number (int), member flags (int, optional).\r\n"
    "#     Each spawned party gets a random number of troops between the minimum and the maximum of each stack.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "party_templates = [\r\n"
    "\r\n";

namespace {

// In full mode even an empty record gives a template, with just its index set, whereas ParseParty
// gives null when the id is missing.
std::unique_ptr<CModulePartyTemplate> ParseTemplate(std::string_view record_text, int32_t index, LoadMode mode,
                                                    const CodePage& code_page) {
  // Takes the id straight from the record text, so no cursor is opened when only names are wanted.
  if (mode == LoadMode::kNamesOnly) return NamesOnlyRecord<CModulePartyTemplate>(index, NamesOnlyId(record_text));
  auto party_template = std::make_unique<CModulePartyTemplate>();
  party_template->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
  if (!cursor.HasToken()) return party_template;
  party_template->id = std::string(cursor.Next());
  if (!cursor.HasToken()) return party_template;
  // Converted to display text at load, so the writer inserts it as it stands; a party keeps its
  // name as read and converts it when written.
  party_template->name = DisplayText(cursor.Next(), code_page);
  if (!cursor.HasToken()) return party_template;
  party_template->flags = static_cast<uint64_t>(cursor.NextInt64());
  if (!cursor.HasToken()) return party_template;
  party_template->menu = cursor.NextInteger();
  if (!cursor.HasToken()) return party_template;
  party_template->faction = cursor.NextInteger();
  if (!cursor.HasToken()) return party_template;
  party_template->personality = static_cast<uint32_t>(cursor.NextInteger());
  // Needed because missing numbers read as 0: without this check, a record ending here would gain
  // kMaxTemplateStacks stacks of troop 0.
  if (!cursor.HasToken()) return party_template;
  // A negative troop ends the list; missing numbers read as 0.
  for (int s = 0; s < kMaxTemplateStacks; ++s) {
    const int32_t troop = cursor.NextInteger();
    // Tested before a stack is added, so the end mark leaves no empty stack behind. The tokens 5
    // 10 20 0 -1 give one stack: troop 5, from 10 to 20 members, flags 0.
    if (troop < 0) break;
    CModuleTroop& stack = party_template->stacks.emplace_back();
    stack.index = troop;
    stack.stack_size = cursor.NextInteger();
    stack.stack_maximum = cursor.NextInteger();
    stack.stack_flags = cursor.NextInteger();
  }
  return party_template;
}

// Gives only what goes between the square brackets, so a template without stacks ends up with [].
// An unlisted troop 900 with 10 to 20 members and no flags gives (900, 10, 20, 0).
std::string StackText(const std::vector<CModuleTroop>& stacks, const CModuleDatabase& database) {
  std::string text;
  for (const CModuleTroop& stack : stacks) {
    if (!text.empty()) text += ',';
    // A troop the module does not list stays a plain index.
    const std::string* troop = IdByIndex(database.troops.get(), stack.index);
    text += '(';
    text += troop ? IdFileName(*troop) : DecimalText(stack.index);
    text += ", " + DecimalText(stack.stack_size) + ", " + DecimalText(stack.stack_maximum) + ", " +
            DecimalText(stack.stack_flags) + ")";
  }
  return text;
}

}  // namespace

Loaded<CModulePartyTemplate> LoadPartyTemplates(const ConversionContext& context, const std::filesystem::path& path,
                                                LoadMode mode) {
  return LoadRecords<CModulePartyTemplate>(path, kPartyTemplatesLayout, context.code_page,
                                           ParseInMode(mode, context.code_page, ParseTemplate));
}

// Differs from PartyPersonalityText in two ways: the rows are tried in reverse table order, and a
// bit without a name makes the whole value a number instead of adding a number after the names.
std::string TemplatePersonalityText(uint32_t personality, const ModuleSystemNames* names) {
  // Last row first.
  static const std::vector<ConstRow> rows = [] {
    std::vector<ConstRow> selected = RowsWithPrefix(ConstantNameTable(), {"courage_", "aggressiveness_"});
    std::reverse(selected.begin(), selected.end());
    return selected;
  }();
  std::string text;
  uint64_t remaining = personality;
  AppendFlagNames(text, remaining, rows, kFits32, names);
  // Printed as signed, the way the field was read: a stored 0xFFFFFFFF comes out as -1.
  if (text.empty() || remaining != 0) return DecimalText(static_cast<int32_t>(personality));
  return text;
}

WriteResult WritePartyTemplates(const CModuleDatabase& database, ConversionContext& context,
                                const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kPartyTemplatesPreamble,
      [&] { return LoadPartyTemplates(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& templates) {
        std::string line;
        for (const CModulePartyTemplate& party_template : *templates) {
          // With false, icon 0 is left without a name for every template, the first one included.
          const std::string flags = PartyFlagWordText(party_template.flags, database, false, context.module_system);
          // The assign drops the previous template's text, so the shared buffer needs no separate
          // clear. The id still has its prefix at this point.
          line.assign("(\"").append(party_template.id).append("\", \"").append(party_template.name).append("\", ");
          line.append(flags).append(", ");
          // The fallback is a plain 0 because this preamble, unlike the one for parties, does not
          // define no_menu.
          line.append(Reference(database.menus.get(), party_template.menu, "0")).append(", ");
          line.append(Reference(database.factions.get(), party_template.faction, "0")).append(", ");
          line.append(TemplatePersonalityText(party_template.personality, context.module_system)).append(", [");
          line.append(StackText(party_template.stacks, database)).append("]),\r\n");
          // Turns ("pt_looters" into ("looters". The bracket and quote are part of the pattern so
          // that a name starting with pt_, which follows a comma and a space, keeps its text.
          ReplaceAll(line, "(\"pt_", "(\"");
          out.put(line);
        }
      });
}

}  // namespace zce
