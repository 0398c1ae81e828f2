/*
 * Reads the faction records of a module's text file and writes them out as Python tuples.
 * LoadFactions walks the file and hands each record's text to ParseFaction; WriteFactions loads in
 * full mode and formats one line per faction. Relations are kept by position, where the position
 * is the other faction's index, and become ids again only while writing. The whole list must
 * therefore be loaded before the first line can be written, since a faction may name one that
 * comes later.
 */
#include "files/entities/factions.h"

#include <cmath>
#include <cstdio>

#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/frames.h"
#include "model/line_ends.h"
#include "model/numbers.h"
#include "model/output.h"
#include "model/record_notes.h"
#include "model/record_parse.h"
#include "model/record_walk.h"
#include "model/text_out.h"
#include "model/token_cursor.h"

namespace zce {

// The numbered fields stand in the order in which WriteFactions appends them, so a change to one
// needs the same change to the other.
const std::string_view kFactionsPreamble =
    "from header_factions import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each faction record contains the following fields:\r\n"
    "#  1) Faction id (string): used to refer to the faction in other files. The prefix fac_ is added to it.\r\n"
    "#  2) Name (string): the faction name shown in the game.\r\n"
    "#  3) Flags (int): see header_factions.py for the ff_ constants and max_player_rating.\r\n"
    "#  4) Coherence (float): the relation between members of the faction, i.e. how well they get along with each other.\r\n"
    "#  5) Relations (list): tuples of (faction id, relation value), each value between -1 and 1.\r\n"
    "#  6) Ranks (list): names of the ranks inside the faction; they are left empty here.\r\n"
    "#  7) Faction color (int): 0xRRGGBB, used for labels and banners on the map; gray when none is given.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "factions = [\r\n"
    "\r\n";

namespace {

// A leading number in front of the id is skipped; no id token, no record.
std::unique_ptr<CModuleFaction> ParseFaction(std::string_view record_text, int32_t index, int32_t faction_count,
                                             LoadMode mode, const CodePage& code_page) {
  TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
  // The number belongs to the record before: its rank count stands at the start of this record's
  // line. The first record may have none in front, hence the test.
  if (cursor.HasToken() && IsNumber(cursor.Current())) cursor.Next();
  if (!cursor.HasToken()) return nullptr;
  auto faction = std::make_unique<CModuleFaction>();
  faction->index = index;
  faction->id = std::string(cursor.Next());
  if (mode == LoadMode::kNamesOnly) return faction;
  // A record that ends early is kept with what it gave; the fields not reached hold their
  // defaults, such as gray for the color.
  if (!cursor.HasToken()) return faction;
  faction->name = std::string(cursor.Next());
  if (!cursor.HasToken()) return faction;
  faction->flags = static_cast<uint32_t>(cursor.NextInteger());
  if (!cursor.HasToken()) return faction;
  faction->color = static_cast<uint32_t>(cursor.NextInteger());
  // The bound keeps the rank count that follows the relations from being read as one more
  // relation: with 3 factions, at most 3 values are taken.
  for (int32_t other = 0; other < faction_count && cursor.HasToken(); ++other) {
    const double value = cursor.NextFloat();
    faction->relations.push_back(value);
    // The value stays in relations too, so that positions keep matching indices; RelationText
    // leaves it out.
    if (other == index) faction->coherence = value;
  }
  return faction;
}

std::string Fixed(double value) {
  std::string text;
  AppendFloat(text, value);
  return text;
}

std::string RelationText(const CModuleFaction& faction, const RecordList<CModuleFaction>& factions) {
  std::string text;
  for (size_t position = 0; position < faction.relations.size(); ++position) {
    const int32_t other = static_cast<int32_t>(position);
    const double value = faction.relations[position];
    // -0.0 is written: the compiler fills unlisted relations with 0.0.
    if (other == faction.index || (value == 0.0 && !std::signbit(value))) continue;
    // The file's declared count sets how many values a record reads, but the list can hold fewer
    // factions, so an index may have no target. Such a value has no id to be written under and is
    // dropped.
    const CModuleFaction* target = factions.FindByIndex(other);
    if (!target) continue;
    std::string entry = "(\"" + target->id + "\", " + Fixed(value) + ")";
    // The pattern includes the opening bracket and quote, so only a leading fac_ goes and one
    // inside an id stays.
    ReplaceAll(entry, "(\"fac_", "(\"");
    if (!text.empty()) text += ", ";
    text += entry;
  }
  return text;
}

// What may follow the last record: its rank count and at most that many ranks.
bool OnlyLastRanks(std::string_view rest, const CodePage& code_page) {
  std::string line(rest);
  BlankOut(line, '\r', code_page);
  BlankOut(line, '\n', code_page);
  TokenCursor cursor = TokenCursor::Borrow(line);
  if (cursor.AtEnd()) return true;
  const std::string_view count = cursor.Next();
  // Text that does not start with a whole number cannot be a rank count, so it counts as left
  // over.
  if (!IsDecimalInteger(count) || !FitsInt32(count)) return false;
  // For a count of 2, "2 a b" and "2 a" pass, while "2 a b c" leaves a token and fails. With 0,
  // nothing may follow.
  for (int64_t ranks = IntegerRule(count); ranks > 0 && !cursor.AtEnd(); --ranks) cursor.Next();
  return cursor.AtEnd();
}

}  // namespace

Loaded<CModuleFaction> LoadFactions(const ConversionContext& context, const std::filesystem::path& path,
                                    LoadMode mode) {
  // Each record reads as many relation values as the file has factions, so
  // the frame's count is needed inside the parse.
  Loaded<CModuleFaction> loaded;
  LoadFailure* report = &loaded.report;
  std::optional<Frame> frame = OpenFrame(path, kFactionsLayout, context.code_page, report);
  if (!frame) return loaded;
  auto list = std::make_unique<RecordList<CModuleFaction>>();
  std::string_view text = frame->text;
  size_t position = frame->position;
  int32_t count = frame->count;
  int32_t index = 0;
  auto parse = ParseInMode(mode, [&](std::string_view record, int32_t at, LoadMode form) {
    // Takes frame->count and not the local count, which the loop below lowers; otherwise later
    // records would read fewer relations.
    return ParseFaction(record, at, frame->count, form, context.code_page);
  });
  // Not ForEachRecordText: each record's last number starts the next line,
  // so the last record's stands after it, and is no record left over.
  RecordWalk walk(*frame, report);
  const bool ends_with_break = EndsWithLineBreak(text);
  bool fields_missing = false;
  while (position < text.size()) {
    int32_t c = count--;
    if (c <= 0) break;
    walk.Begin(position);
    std::string_view record = MultiLineRead(text, position, kFactionsLayout.lines);
    // An empty read uses up one of the count but does not move index, so the indices of kept
    // factions have no gaps.
    if (record.empty()) continue;
    if (std::unique_ptr<CModuleFaction> faction = parse(record, index)) {
      list->Append(std::move(faction));
      ++index;
    }
    // Set anew for each record, so after the loop it tells of the last one parsed. It is true only
    // if that record ran to the end of a text without a closing line break and lacked fields.
    fields_missing = position >= text.size() && !ends_with_break && FieldsRanOut();
    walk.End();
  }
  // With 3 declared and 2 present, count ends at 1, which is the number missing. When the loop
  // stops on a used-up count, the decrement has left -1, hence the clamp.
  const int32_t missing = count > 0 ? count : 0;
  if (missing == 0 && fields_missing) walk.CutShort();
  walk.Finish(missing, missing == 0 && !OnlyLastRanks(text.substr(position), context.code_page));
  loaded.records = std::move(list);
  return loaded;
}

std::string FactionFlagText(uint32_t flags, const ModuleSystemNames* names) {
  std::string text;
  if (flags & 0x1) text = FlagNameOrNumber(names, "ff_always_hide_label", 0x1);
  const uint32_t rating_bits = (flags >> 8) & 0xFF;
  if (rating_bits != 0) {
    if (!text.empty()) text += '|';
    // For flags 0x1E01 the byte is 0x1E, or 30, giving ff_always_hide_label|max_player_rating(70)
    // when the name is known. The cast to int lets a byte above 100 give a negative rating instead
    // of wrapping.
    text += "max_player_rating(" + DecimalText(100 - static_cast<int>(rating_bits)) + ")";
  }
  // The mask removes bit 0 and bits 8-15, handled above; the other bits are passed on as a number
  // so that none is lost.
  AppendFlagNumber(text, flags & ~0xFF01u);
  if (text.empty()) return "0";
  return text;
}

WriteResult WriteFactions(const CModuleDatabase& /*database*/, ConversionContext& context,
                          const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kFactionsPreamble,
      [&] { return LoadFactions(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& factions) {
        std::string line;
        for (const CModuleFaction& faction : *factions) {
          // At most 8 hex digits, the 0x and the terminator make 11 characters, so 16 are enough.
          char color[16];
          std::snprintf(color, sizeof color, "0x%06X", faction.color);
          line.assign("(\"").append(faction.id).append("\", \"");
          AppendEscaped(line, faction.name, context.code_page);
          line.append("\", ").append(FactionFlagText(faction.flags, context.module_system)).append(", ").append(Fixed(faction.coherence));
          line.append(", [").append(RelationText(faction, *factions)).append("], [], ").append(color).append("),\r\n");
          ReplaceAll(line, "(\"fac_", "(\"");
          out.put(line);
        }
      });
}

}  // namespace zce
