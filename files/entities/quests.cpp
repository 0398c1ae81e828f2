/*
 * Reads quest records into CModuleQuest objects and writes them out as the rows of a Python list.
 * LoadQuests gives each record to ParseQuest, which fills either the id alone or all four fields.
 * WriteQuests loads the whole file in full mode first, then formats one row per quest and takes
 * the flag words from QuestFlagText.
 */
#include "files/entities/quests.h"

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

// Ends inside the open list, so WriteQuests adds only rows. The field order described here is the
// order in which a row is written: id, name, flags, description.
const std::string_view kQuestsPreamble =
    "from header_quests import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each quest record contains the following fields:\r\n"
    "#  1) Quest id (string): used to refer to the quest in other files. The prefix qst_ is added to it.\r\n"
    "#  2) Quest name (string): shown in the quest screen.\r\n"
    "#  3) Quest flags (int): see header_quests.py for the qf_ constants.\r\n"
    "#  4) Quest description (string): shown in the quest screen.\r\n"
    "#\r\n"
    "#  The operation setup_quest_text can set up the name and the description of a quest during play, using string registers.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "quests = [\r\n"
    "\r\n";

namespace {

// Does not return null: a record without tokens still gives a quest with its index and an empty
// id.
std::unique_ptr<CModuleQuest> ParseQuest(std::string_view record_text, int32_t index, LoadMode mode,
                                         const CodePage& code_page) {
  // No trimming here: a line that starts with a blank, or has none, gives an empty id.
  if (mode == LoadMode::kNamesOnly) return NamesOnlyRecord<CModuleQuest>(index, LeadingId(record_text));
  auto quest = std::make_unique<CModuleQuest>();
  quest->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
  // Tokens are taken in file order, and each read is guarded, so a short record leaves its
  // remaining fields at their defaults.
  if (cursor.HasToken()) quest->id = std::string(cursor.Next());
  if (cursor.HasToken()) quest->name = DisplayText(cursor.Next(), code_page);
  if (cursor.HasToken()) quest->flags = cursor.NextInteger();
  if (cursor.HasToken()) quest->description = DisplayText(cursor.Next(), code_page);
  return quest;
}

}  // namespace

Loaded<CModuleQuest> LoadQuests(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode mode) {
  return LoadRecords<CModuleQuest>(path, kQuestsLayout, context.code_page,
                                   ParseInMode(mode, context.code_page, ParseQuest));
}

// Flags 3 give both names joined by a bar. Flags 5 give the first name, and the leftover 4 goes to
// AppendFlagNumber.
std::string QuestFlagText(int32_t flags, const ModuleSystemNames* names) {
  std::string text;
  if (flags & 0x1) text = FlagNameOrNumber(names, "qf_show_progression", 0x1);
  if (flags & 0x2) {
    if (!text.empty()) text += '|';
    text += FlagNameOrNumber(names, "qf_random_quest", 0x2);
  }
  // The cast to unsigned keeps a set top bit from making the leftover number negative.
  AppendFlagNumber(text, static_cast<uint32_t>(flags) & ~0x3u);
  // An empty text would leave a gap between two commas in the row.
  if (text.empty()) return "0";
  return text;
}

WriteResult WriteQuests(const CModuleDatabase& /*database*/, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kQuestsPreamble,
      [&] { return LoadQuests(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& quests) {
        std::string line;
        for (const CModuleQuest& quest : *quests) {
          line.assign("(\"").append(quest.id).append("\", \"").append(quest.name).append("\", ");
          line.append(QuestFlagText(quest.flags, context.module_system)).append(", \"").append(quest.description).append("\"),\r\n");
          // Turns ("qst_abc" into ("abc". The parenthesis and quote in the pattern keep a bare
          // qst_ inside the name or description unchanged.
          ReplaceAll(line, "(\"qst_", "(\"");
          out.put(line);
        }
      });
}

}  // namespace zce
