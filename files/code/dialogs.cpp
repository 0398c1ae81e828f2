/*
 * Reads the dialog lines of a module's text file and writes them as a Python list. ParseDialogInto
 * takes one line apart and hands its two operation blocks to a callback, so loading, checking,
 * locating and printing share one parser. The text stores dialog states as numbers; DialogStates
 * maps them back to names taken from the line ids, and PartnerText unpacks the partner word into
 * an id and flags. WriteDialogs goes over the input twice, since a line may lead to a state that a
 * later line names.
 */
#include "files/code/dialogs.h"

#include <string>

#include "codec/block.h"
#include "files/block_sites.h"
#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/display_text.h"
#include "model/numbers.h"
#include "model/output.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

// Ends with the list bracket open, as the entries WriteDialogs prints belong inside it.
// PartnerText prints bare Python names (anyone, plyr, troop and party template ids), so the
// imports here have to cover them.
const std::string_view kDialogsPreamble =
    "from header_common import *\r\n"
    "from header_dialogs import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_item_modifiers import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from header_items import *\r\n"
    "from header_troops import *\r\n"
    "from ID_troops import *\r\n"
    "from ID_party_templates import *\r\n"
    "from module_constants import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "# Dialog lines. Whenever a conversation arrives at a dialog state, the game gathers the lines that start from that\r\n"
    "# state and whose conditions succeed. The player's lines are all offered together as a list of choices; for any\r\n"
    "# other speaker only the first matching line, in the order of this list, is used.\r\n"
    "#\r\n"
    "# Every line is a list of seven fields:\r\n"
    "# 1) Dialogue partner: the troop the player is talking to. Usually a troop id such as trp_guard; when the value is\r\n"
    "#    combined with |party_tpl it is a party template id instead (pt_looters|party_tpl). anyone matches any partner.\r\n"
    "#    Add |plyr when the player says the line, and |other(troop_id) when a third troop speaks it.\r\n"
    "#    Further optional flags: |auto_proceed, |multi_line and the repeat_for_ forms (factions, parties, troops, 100,\r\n"
    "#    1000), which repeat the line once for every object of that kind.\r\n"
    "# 2) Starting dialog state: the state the line starts from. The game itself opens conversations in these states:\r\n"
    "#    start: the player meets a troop or a party, on the map or in a scene\r\n"
    "#    party_encounter: the player encounters a party on the map\r\n"
    "#    prisoner_liberated: a prisoner has just been set free\r\n"
    "#    enemy_defeated: a battle has been won against an enemy party\r\n"
    "#    event_triggered: a conversation was opened by an operation\r\n"
    "#    Any other state is reached only as the ending state of another line.\r\n"
    "# 3) Conditions block (list): operations that must all succeed for the line to be available.\r\n"
    "# 4) Dialog text (string): what the speaker says. Blanks are kept here; the compiler turns them into underscores.\r\n"
    "# 5) Ending dialog state: the state the conversation moves to once the line is said. close_window ends it.\r\n"
    "# 6) Consequences block (list): operations run when the line is said or chosen.\r\n"
    "# 7) Voice-over (string): an optional sound file played with the line.\r\n"
    "#\r\n"
    "# Dialog states are plain names: a line whose ending state is the starting state of other lines leads on to them.\r\n"
    "# Lines that share a starting state are tried from the top of this list down, so put the more specific lines (the\r\n"
    "# ones with stricter conditions) before the general ones that would otherwise always be taken first.\r\n"
    "# Partner ids and flags may be combined using |.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "dialogs = [\r\n"
    "\r\n";

namespace {

// The partner word packs its parts by bits: 0 to 11 hold the troop or party template number, 12 to
// 15 the repeat form, 16 to 19 the four flags below, 20 to 31 the other speaker. 4095 fills the
// whole number part, so it cannot also be the number of a troop.
constexpr int32_t kAnyone = 4095;
constexpr int32_t kPlayerBit = 1 << 16;
constexpr int32_t kPartyTemplateBit = 1 << 17;
constexpr int32_t kAutoProceedBit = 1 << 18;
constexpr int32_t kMultiLineBit = 1 << 19;
// Zero in the bits from here up means no other speaker, so troop 0 cannot be one.
constexpr int kOtherShift = 20;

// Splits at the first colon after the prefix: "dlga_start:close_window" gives "start" and
// "close_window", and further colons stay in the end name. With no colon both strings are left as
// they came in.
void SplitStateNames(std::string_view id, std::string& start_name, std::string& end_name) {
  std::string_view name = id;
  if (name.starts_with("dlga_")) name.remove_prefix(5);
  if (size_t colon = name.find(':'); colon != std::string_view::npos) {
    start_name = std::string(name.substr(0, colon));
    end_name = std::string(name.substr(colon + 1));
  }
}

// What naming states needs of a line: its start name and starting state
// (0 when the line ends before it, as in the parsed line).
struct DialogHead {
  std::string start_name;
  int32_t starting_state = 0;
};

// Stops after three tokens, which spares the first pass of WriteDialogs from reading any block.
// The token order has to stay in step with ParseDialogInto.
DialogHead ReadDialogHead(std::string_view line_text) {
  DialogHead head;
  TokenCursor cursor = TokenCursor::Borrow(line_text);
  if (!cursor.HasToken()) return head;
  std::string end_name;
  SplitStateNames(cursor.Next(), head.start_name, end_name);
  if (!cursor.HasToken()) return head;
  cursor.Next();  // partner
  if (!cursor.HasToken()) return head;
  head.starting_state = cursor.NextInteger();
  return head;
}

// Reads the line into line; read_block(cursor, part) reads each block, the
// fields before it already in line.
template <class ReadBlockOf>
void ParseDialogInto(std::string_view line_text, CModuleDialog& line, ReadBlockOf&& read_block) {
  // The line holds no line breaks: it is split as it is.
  TokenCursor cursor = TokenCursor::Borrow(line_text);
  // The text orders the fields as id, partner, starting state, conditions, text, ending state,
  // consequences, voice-over. A line that stops early is not refused: the fields past its end keep
  // their defaults. As read_block is called after the token check, it may not run at all, which
  // WriteDialogs has to make up for.
  if (!cursor.HasToken()) return;
  line.id = std::string(cursor.Next());
  SplitStateNames(line.id, line.start_name, line.end_name);

  if (!cursor.HasToken()) return;
  line.partner = cursor.NextInteger();
  if (!cursor.HasToken()) return;
  line.starting_state = cursor.NextInteger();
  if (!cursor.HasToken()) return;
  line.conditions = read_block(cursor, BlockPart::kConditions);
  // A broken block leaves the cursor in the middle of it.
  if (line.conditions.Failed()) return;
  if (!cursor.HasToken()) return;
  line.text = std::string(cursor.Next());
  if (!cursor.HasToken()) return;
  line.ending_state = cursor.NextInteger();
  if (!cursor.HasToken()) return;
  line.consequences = read_block(cursor, BlockPart::kConsequences);
  if (line.consequences.Failed()) return;
  if (!cursor.HasToken()) return;
  line.voice_over = std::string(cursor.Next());
}

// keep: what of the two blocks is kept; a located block points into line_text.
std::unique_ptr<CModuleDialog> ParseDialog(std::string_view line_text, int32_t index,
                                           BlockKeep keep = BlockKeep::kOperations) {
  auto line = std::make_unique<CModuleDialog>();
  line->index = index;
  // keep holds for both parts alike, so the callback ignores which one it reads.
  ParseDialogInto(line_text, *line, [keep](TokenCursor& cursor, BlockPart) { return ReadBlock(cursor, keep); });
  return line;
}

}  // namespace

// Lines are large and many: only kFull keeps them whole; the other modes
// check every line and keep its index and id.
Loaded<CModuleDialog> LoadDialogs(const ConversionContext& context, const std::filesystem::path& path,
                                  LoadMode mode) {
  if (mode == LoadMode::kFull) {
    return LoadRecords<CModuleDialog>(path, kDialogsLayout, context.code_page,
                                      [](std::string_view line, int32_t index) { return ParseDialog(line, index); });
  }
  return LoadRecords<CModuleDialog>(
      path, kDialogsLayout, context.code_page, [](std::string_view line_text, int32_t index) {
        // The blocks are read through even though they are dropped, because the fields after a
        // block begin where it ends.
        std::unique_ptr<CModuleDialog> line = ParseDialog(line_text, index, BlockKeep::kCheck);
        return NamesOnlyRecord<CModuleDialog>(line->index, std::move(line->id));
      });
}

bool LocateDialogBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.Walk(path, kDialogsLayout, [&](std::string_view line_text, int32_t index) {
    finder.Record(line_text, line_text);
    // kLocation leaves the blocks as places in line_text, so they go to the finder while that text
    // is at hand. Both carry the same record number and are added one after the other, which lets
    // ReadBlockFile count the record once.
    std::unique_ptr<CModuleDialog> line = ParseDialog(line_text, index, BlockKeep::kLocation);
    finder.Add({.record = index, .record_id = line->id, .part = BlockPart::kConditions}, line->conditions);
    finder.Add({.record = index, .record_id = line->id, .part = BlockPart::kConsequences}, line->consequences);
    return true;
  });
}

std::string PartnerText(const CModuleDialog& line, const RecordListBase* party_templates,
                        const RecordListBase* troops) {
  // Unsigned, so that the shift for the other speaker brings in zeros: a number of 2048 or more
  // sets the top bit, and a signed shift would make it negative. Example: 3211269 is (3 << 20) +
  // (1 << 16) + 5, printed as the id of troop 5, then "|plyr", then "|other(" with the id of troop
  // 3.
  const uint32_t word = static_cast<uint32_t>(line.partner);
  const int32_t number = static_cast<int32_t>(word & 0xfff);
  std::string text;
  if (number == kAnyone) {
    text = "anyone";
  } else if (word & kPartyTemplateBit) {
    // The party template bit changes which list the number indexes: 131075 is 131072 + 3, so party
    // template 3 and not troop 3.
    const CModuleObject* party_template = FindByIndex(party_templates, number);
    // Without a matching record the number itself keeps the entry valid.
    text = party_template ? IdFileName(party_template->id) : DecimalText(number);
    text += "|party_tpl";
  } else {
    const CModuleObject* troop = FindByIndex(troops, number);
    text = troop ? IdFileName(troop->id) : DecimalText(number);
  }
  if (word & kPlayerBit) text += "|plyr";
  // Beside anyone the bit still limits the line to party encounters.
  if (number == kAnyone && (word & kPartyTemplateBit)) text += "|party_tpl";
  if (const uint32_t other_number = word >> kOtherShift) {
    const CModuleObject* other = FindByIndex(troops, static_cast<int32_t>(other_number));
    text += "|other(";
    text += other ? IdFileName(other->id) : DecimalText(other_number);
    text += ")";
  }
  if (word & kAutoProceedBit) text += "|auto_proceed";
  if (word & kMultiLineBit) text += "|multi_line";
  // The four bits are one number, not four flags: 3 is repeat_for_troops, not 1 and 2 together. A
  // value without a name, such as 6, is passed on as 6 << 12 = 24576, its value within the partner
  // word.
  switch (const uint32_t repeat = (word >> 12) & 0xf) {
    case 0: break;
    case 4: text += "|repeat_for_100"; break;
    case 5: text += "|repeat_for_1000"; break;
    case 1: text += "|repeat_for_factions"; break;
    case 2: text += "|repeat_for_parties"; break;
    case 3: text += "|repeat_for_troops"; break;
    default: AppendFlagNumber(text, repeat << 12); break;
  }
  return text;
}

DialogStates::DialogStates(const RecordList<CModuleDialog>* lines) {
  // Without lines the table stays empty: StartText then gives an empty string and EndText falls
  // back on the line's own end name.
  if (!lines) return;
  for (const CModuleDialog& line : *lines) Add(line.starting_state, line.start_name);
}

// The pointer goes into first_name_, so it must not outlive this object.
const std::string* DialogStates::NameOf(int32_t state) const {
  auto it = first_name_.find(state);
  return it == first_name_.end() ? nullptr : &it->second;
}

// Takes the name recorded for the number, not the line's own start_name, so lines that start from
// the same state print the same name even when their ids spell it differently.
std::string DialogStates::StartText(const CModuleDialog& line) const {
  const std::string* name = NameOf(line.starting_state);
  return name ? *name : std::string();
}

std::string DialogStates::EndText(const CModuleDialog& line) const {
  // The first line starting from the ending state names it.
  if (const std::string* name = NameOf(line.ending_state)) return *name;
  // A numeric suffix such as ".1" only tells lines apart; the state is the rest.
  std::string_view name = line.end_name;
  // "close_window.1" gives "close_window", while ".1" and "town." stay whole: a name has to remain
  // before the dot and a number has to follow it.
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size() && IsNumber(name.substr(dot + 1))) {
    name = name.substr(0, dot);
  }
  return std::string(name);
}

// Goes through all the lines to answer for one; code that asks about many lines does better to
// keep one DialogStates. That table is gone on return, so the name has to be returned as a copy.
std::string StartStateText(const RecordList<CModuleDialog>* lines, const CModuleDialog* line) {
  if (!lines || !line) return {};
  return DialogStates(lines).StartText(*line);
}

// Missing lines are allowed here, unlike in StartStateText, because the end name can still come
// from the line's own id.
std::string EndStateText(const RecordList<CModuleDialog>* lines, const CModuleDialog* line) {
  if (!line) return {};
  return DialogStates(lines).EndText(*line);
}

// conversation.txt is large: the state names are gathered in a first pass
// over the line heads, then each line is written as soon as it is read, its
// blocks printed as they are read; both passes read the file in pieces.
WriteResult WriteDialogs(const CModuleDatabase& database, ConversionContext& context,
                         const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  DialogStates states;
  LoadFailure first_pass;  // the second pass reports
  // When the file does not open here, the table stays empty and control still goes on to the
  // second pass, which is given the same path.
  if (std::optional<PieceFrame> frame = OpenPieceFrame(input_path, kDialogsLayout, &first_pass)) {
    ForEachRecordPiece(*frame, kDialogsLayout, [&](std::string_view line_text, int32_t) {
      DialogHead head = ReadDialogHead(line_text);
      states.Add(head.starting_state, head.start_name);
      return true;
    }, &first_pass);
  }
  return WriteRecordByRecord(
      input_path, kDialogsLayout, output_path, context, kDialogsPreamble,
      [&](OutputFile& out, std::string_view line_text, int32_t index) {
        // A new object for each record; otherwise the fields a short line leaves out would keep
        // the values of the record before.
        CModuleDialog line;
        line.index = index;
        // The two flags tell, after the parse, what a short or broken line left unprinted.
        bool head_put = false;
        bool middle_put = false;
        // Opens two brackets, the entry's and that of its conditions. The partner and starting
        // state it prints are already in line when ParseDialogInto asks for the conditions.
        auto put_head = [&] {
          out.put("[").put(PartnerText(line, database.party_templates.get(), database.troops.get()));
          out.put(", \"").put(states.StartText(line)).put("\",\r\n[\r\n");
          head_put = true;
        };
        // Closes the conditions, then prints the text and the ending state, which ParseDialogInto
        // has stored by the time it asks for the consequences. After a broken conditions block it
        // runs with both still unread.
        auto put_middle = [&] {
          out.put("],\r\n\"");
          out.put(DisplayText(line.text, context.code_page)).put("\", \"").put(states.EndText(line)).put("\", ");
          middle_put = true;
        };
        // Each block is printed as it is read, what goes before it first.
        ParseDialogInto(line_text, line, [&](TokenCursor& cursor, BlockPart part) {
          if (part == BlockPart::kConditions) {
            put_head();
            // put_head has written the opening bracket, so no opener is passed. The block goes
            // back to ParseDialogInto, which stops the line there if it failed.
            return ReadAndPutBlock(cursor, out, database, 1, context);
          }
          put_middle();
          // The opener depends on how the block turned out, so it is chosen by a callback that is
          // given the block. An empty one gets "[" on the same line; operations or an error line
          // start below a bracket on its own line.
          return ReadAndPutBlock(cursor, out, database, 1, context, [](const StoredBlock& block) {
            const bool none = block ? block.count == 0 : BlockErrorLine(block.error, 1).empty();
            return std::string_view(none ? "[" : "\r\n[\r\n");
          });
        });
        // The brackets have to balance even for a line cut short. One that ends after the starting
        // state gets the head, the middle, "[" and the closing text: an entry with two empty
        // lists.
        if (!head_put) put_head();
        if (!middle_put) {
          put_middle();
          out.put("[");
        }
        // Closes the consequences and then the entry.
        out.put("]],\r\n\r\n");
        return true;
      });
}

}  // namespace zce
