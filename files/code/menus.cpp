/*
 * Reads game menu records and either builds CModuleMenu objects, reports where their operation
 * blocks lie, or prints them as Python tuples. The cursor moves strictly forward through the head
 * fields, the menu's block, the option count and then the options, so the order of reads is the
 * file format. Loading and locating share ParseMenu and ParseOption; WriteMenus shares ParseHead
 * and ReadOptionCount but prints blocks and options straight from the cursor through
 * ReadAndWriteOption. A change to an option's fields therefore has to be made in both ParseOption
 * and ReadAndWriteOption. A record that ends early is accepted, and the fields it lacks keep their
 * defaults.
 */
#include "files/code/menus.h"

#include <algorithm>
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

// Written ahead of the first menu, and its last lines open the list that the menu tuples go into.
// kMenusPreambleLength in the header is a separate number that does not follow an edit made here.
const std::string_view kMenusPreamble =
    "from header_game_menus import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_music import *\r\n"
    "from header_terrain_types import *\r\n"
    "\r\n"
    "from module_constants import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  (menu-id, menu-flags, menu_text, mesh-name, operations, options)\r\n"
    "#\r\n"
    "#  Each game menu is a tuple:\r\n"
    "#  1. Menu id (string): the module system adds the mnu_ prefix, so a menu named \"town\" is referred to as mnu_town.\r\n"
    "#  2. Menu flags (int): mnf_auto_enter, mnf_disable_all_keys, mnf_enable_hot_keys, mnf_join_battle,\r\n"
    "#     mnf_scale_picture and so on, joined with |. 0 when no flag is wanted.\r\n"
    "#  3. Menu text (string): the text shown in the menu window. Registers such as {s0} are filled in when it is shown.\r\n"
    "#  4. Mesh name (string): the picture shown beside the text; \"none\" shows no picture.\r\n"
    "#  5. Operations block (list): operations run every time the menu is opened or shown again.\r\n"
    "#  6. List of menu options (list): the choices offered, in the order given.\r\n"
    "#\r\n"
    "#  The first menu of the list is the character creation menu shown when a new game starts.\r\n"
    "#\r\n"
    "#  Each menu option is a tuple:\r\n"
    "#  1. Menu option id (string): the module system adds the mno_ prefix (mno_leave for \"leave\").\r\n"
    "#  2. Conditions block (list): the option is shown only when every operation in it succeeds.\r\n"
    "#  3. Option text (string): the label of the option as the player reads it.\r\n"
    "#  4. Consequences block (list): operations run when the player chooses the option.\r\n"
    "#  5. Door name (string, optional): names the door the option stands for in a scene; may be left out.\r\n"
    "#\r\n"
    "#  Menu texts and option texts can contain registers and string variables; blanks in them are kept as written.\r\n"
    "#  Options without conditions use an empty list [] so that they are always offered to the player.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "game_menus = [\r\n"
    "\r\n";

namespace {

// Swaps the prefix only: "menu_town" becomes "mnu_town", while a token without "menu_" is returned
// whole.
std::string MenuId(std::string_view token) {
  if (token.starts_with("menu_")) return "mnu_" + std::string(token.substr(5));
  return std::string(token);
}

// Never returns null: when the tokens run out, the option comes back with what was read so far,
// and ParseMenu appends it like a complete one.
std::unique_ptr<CModuleMenuOption> ParseOption(TokenCursor& cursor, BlockKeep keep, const CodePage& code_page) {
  auto option = std::make_unique<CModuleMenuOption>();
  option->id = std::string(cursor.Next());
  if (!cursor.HasToken()) return option;
  option->conditions = ReadBlock(cursor, keep);
  if (!cursor.HasToken()) return option;
  option->text = DisplayText(cursor.Next(), code_page);
  if (!cursor.HasToken()) return option;
  option->consequences = ReadBlock(cursor, keep);
  if (!cursor.HasToken()) return option;
  option->door = DisplayText(cursor.Next(), code_page);
  return option;
}

// Split as it is: the token that ends the first line keeps its line break,
// which the integer rule stops at.
TokenCursor MenuCursor(std::string_view record) { return TokenCursor::Open(record); }

// The fields before the menu's block.
void ParseHead(TokenCursor& cursor, CModuleMenu& menu, const CodePage& code_page) {
  if (!cursor.HasToken()) return;
  menu.id = MenuId(cursor.Next());
  if (!cursor.HasToken()) return;
  std::string_view flags = cursor.Next();
  CheckInteger(flags);
  // The word is decimal in the file and is moved to base 16 after parsing; MenuFlagsText asks for
  // base 10 explicitly when it prints the whole number.
  menu.flags = WideInteger::Parse(flags, 10);
  menu.flags.ConvertBase(16);
  if (!cursor.HasToken()) return;
  menu.text = DisplayText(cursor.Next(), code_page);
  if (!cursor.HasToken()) return;
  menu.mesh = DisplayText(cursor.Next(), code_page);
}

// Each missing option is written as a placeholder line; a count beyond the
// record's length cannot be real and is cut to it.
int32_t ReadOptionCount(TokenCursor& cursor, std::string_view record) {
  // Only the upper end is limited: a count of 5000000 in a record of 300 characters becomes 300,
  // which also bounds the placeholder loop in WriteMenus. A negative count passes through, and the
  // callers' loops then run zero times.
  const int64_t longest = static_cast<int64_t>(record.size());
  // The count ends the first line: its token takes the line break along.
  std::string_view count_token = cursor.Next();
  const size_t line_break = count_token.find_first_of("\r\n");
  // The break is cut off only when nothing but line breaks follows it: "3\r\n" becomes "3", while
  // "3\r\n7" goes to ReadInteger unchanged.
  if (line_break != std::string_view::npos && count_token.find_first_not_of("\r\n", line_break) == std::string_view::npos) {
    count_token = count_token.substr(0, line_break);
  }
  return static_cast<int32_t>(std::min<int64_t>(ReadInteger(count_token), longest));
}

// cursor: MenuCursor(record), alive as long as the menu's located blocks.
std::unique_ptr<CModuleMenu> ParseMenu(TokenCursor& cursor, std::string_view record, int32_t index, BlockKeep keep,
                                       const CodePage& code_page) {
  // The result is never null, but its options are null when the record ends before the count. Once
  // a count is read the list exists, even if it stays empty.
  auto menu = std::make_unique<CModuleMenu>();
  menu->index = index;
  ParseHead(cursor, *menu, code_page);
  if (!cursor.HasToken()) return menu;
  menu->block = ReadBlock(cursor, keep);
  if (!cursor.HasToken()) return menu;
  menu->option_count = ReadOptionCount(cursor, record);
  menu->options = std::make_unique<RecordList<CModuleMenuOption>>();
  // Stops at the declared count or at the last token, whichever comes first, so option_count can
  // be larger than options->size(). Code that walks the options has to go by the list's size.
  for (int32_t read = 0; read < menu->option_count && cursor.HasToken(); ++read) {
    menu->options->Append(ParseOption(cursor, keep, code_page));
  }
  return menu;
}

// A block that could not be read keeps its comment line.
bool HasLines(const StoredBlock& block) { return block || block.Failed(); }

// An option written as it is read, its blocks printed as they are read.
void ReadAndWriteOption(TokenCursor& cursor, OutputFile& out, const CModuleDatabase& database,
                        ConversionContext& context) {
  out.put("    (\"").put(WithoutPrefix(cursor.Next(), "mno_")).put("\", ");
  // Once this turns false it stays false, so each later field prints as empty and the tuple still
  // gets its closing brackets.
  bool more = cursor.HasToken();
  StoredBlock conditions;
  if (more) {
    // The opening of the list depends on whether the block has lines, which is known only after it
    // is read, so it is chosen in this callback.
    conditions = ReadAndPutBlock(cursor, out, database, 2, context, [](const StoredBlock& block) {
      return std::string_view(HasLines(block) ? "\r\n    [\r\n" : "");
    });
  }
  // Has to match the callback's choice: a list opened there is closed here, otherwise the whole
  // empty list "[]" is written. The latter also covers an option that ends after its id.
  out.put(HasLines(conditions) ? "    ],\r\n    \"" : "[],\r\n    \"");
  more = more && cursor.HasToken();
  if (more) out.put(DisplayText(cursor.Next(), context.code_page));
  out.put("\",\r\n    [\r\n");
  more = more && cursor.HasToken();
  if (more) ReadAndPutBlock(cursor, out, database, 2, context);
  out.put("    ]");
  more = more && cursor.HasToken();
  const std::string door = more ? DisplayText(cursor.Next(), context.code_page) : std::string();
  // Without a door the tuple ends after the consequences, with four fields instead of five.
  if (!door.empty()) out.put(", \"").put(door).put("\"");
  out.put("),\r\n\r\n");
}

}  // namespace

Loaded<CModuleMenu> LoadMenus(const ConversionContext& context, const std::filesystem::path& path,
                              LoadMode mode) {
  // Skips ParseMenu but sends the id through the same MenuId, so the ids agree with those of the
  // other modes.
  if (mode == LoadMode::kNamesOnly) {
    return LoadRecords<CModuleMenu>(path, kMenusLayout, context.code_page,
                                    [](std::string_view record, int32_t index) {
                                      return NamesOnlyRecord<CModuleMenu>(index, MenuId(NamesOnlyId(record)));
                                    });
  }
  // Names-only has already returned, so every mode other than kFull ends up with kCheck here.
  const BlockKeep keep = mode == LoadMode::kFull ? BlockKeep::kOperations : BlockKeep::kCheck;
  return LoadRecords<CModuleMenu>(path, kMenusLayout, context.code_page,
                                  [&context, keep](std::string_view record, int32_t index) {
                                    TokenCursor cursor = MenuCursor(record);
                                    return ParseMenu(cursor, record, index, keep, context.code_page);
                                  });
}

bool LocateMenuBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.Walk(path, kMenusLayout, [&](std::string_view record, int32_t index) {
    TokenCursor cursor = MenuCursor(record);
    // Has to come before ParseMenu: the cursor has taken no token yet, so its rest is still the
    // text of the whole record.
    finder.Record(cursor.RestText(), record);
    std::unique_ptr<CModuleMenu> menu = ParseMenu(cursor, record, index, BlockKeep::kLocation, finder.code_page());
    finder.Add({.record = index, .record_id = menu->id}, menu->block);
    if (menu->options) {
      for (size_t i = 0; i < menu->options->size(); ++i) {
        const CModuleMenuOption& option = (*menu->options)[i];
        // The option's position in the list serves as its number, since its own index stays 0. The
        // same place is used for both blocks, with only the part changed between the calls.
        BlockPlace place{.record = index, .record_id = menu->id, .option = static_cast<int32_t>(i), .option_id = option.id};
        place.part = BlockPart::kConditions;
        finder.Add(place, option.conditions);
        place.part = BlockPart::kConsequences;
        finder.Add(place, option.consequences);
      }
    }
    return true;
  });
}

std::string MenuFlagsText(const CModuleMenu& menu, const ModuleSystemNames* names) {
  // Words of 2^32 and above are not split into names at all; the whole number is printed in
  // decimal.
  if (WideInteger::GreaterOrEqualUnsigned64(menu.flags, 1ull << 32)) return menu.flags.ToText(10);
  // The table order sets the output order, not the bit values: for 17, mnf_auto_enter (16) comes
  // before mnf_join_battle (1).
  static constexpr struct {
    const char* name;
    uint64_t value;
  } kFlags[] = {
      {"mnf_auto_enter", 16},   {"mnf_disable_all_keys", 512}, {"mnf_enable_hot_keys", 256},
      {"mnf_join_battle", 1},   {"mnf_scale_picture", 4096},
  };
  std::string text;
  uint64_t named = 0;
  for (const auto& flag : kFlags) {
    // Collected whether or not the flag is set, so after the loop it holds all the table's bits,
    // 4881. For a word of 18 the loop handles 16, and the 2 is left for AppendFlagNumber.
    named |= flag.value;
    if (!menu.flags.HasAnyBits(flag.value)) continue;
    if (!text.empty()) text += "|";
    text += FlagNameOrNumber(names, flag.name, flag.value);
  }
  AppendFlagNumber(text, menu.flags.Low64() & ~named);
  return text.empty() ? "0" : text;
}

// Each menu is written as it is read, its blocks printed as they are read.
WriteResult WriteMenus(const CModuleDatabase& database, ConversionContext& context,
                       const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteRecordByRecord(
      input_path, kMenusLayout, output_path, context, kMenusPreamble,
      [&](OutputFile& out, std::string_view record, int32_t index) {
        TokenCursor cursor = MenuCursor(record);
        // Holds the head fields only; the block and options are printed from the cursor and never
        // stored in it.
        CModuleMenu menu;
        menu.index = index;
        ParseHead(cursor, menu, context.code_page);
        out.put("(\"").put(WithoutPrefix(menu.id, "mnu_")).put("\", ").put(MenuFlagsText(menu, context.module_system));
        // The quote after the mesh is left open on purpose: the text that follows, from the
        // callback or from the branch without a block, begins with it.
        out.put(",\r\n\"").put(menu.text).put("\",\r\n\"").put(menu.mesh);
        const bool has_block = cursor.HasToken();
        if (has_block) {
          ReadAndPutBlock(cursor, out, database, 1, context, [](const StoredBlock& block) {
            return std::string_view(HasLines(block) ? "\", \r\n[\r\n" : "\", [");
          });
        } else {
          out.put("\", [");
        }
        out.put("],\r\n[\r\n");
        if (has_block && cursor.HasToken()) {
          const int32_t count = ReadOptionCount(cursor, record);
          int32_t read = 0;
          // Both loops share the counter: with a count of 4 and two options present, two are
          // printed and two placeholder lines follow.
          for (; read < count && cursor.HasToken(); ++read) ReadAndWriteOption(cursor, out, database, context);
          // A comment keeps the file loadable where the option is missing.
          for (; read < count; ++read) out.put("    # Option not found\r\n");
        }
        out.put("]),\r\n\r\n");
        return true;
      });
}

}  // namespace zce
