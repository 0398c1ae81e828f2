/*
 * Checks how dialog lines are read and printed, above all how the packed partner word and the
 * state numbers become names. State numbers are resolved against the whole list: the first line
 * that starts from a state names it, and an ending state that no line starts from falls back on
 * the name in the line's own id. The tests start with these text functions on hand-made records,
 * then run whole files through loader and writer, including lines that are cut short or hold
 * broken blocks.
 */
#include "files/code/dialogs.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/context.h"
#include "tests/codec/codec_fixture.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using codec_test::AddRecord;

// The low 12 bits give the speaker, with 4095 for anyone; bits 12 to 15 the repeat mode; bits 16
// to 19 single flags; the bits from 20 up the other troop. So 2097152001 is 2000 << 20 plus 1:
// trp_guard with other(2000). Bit 17 moves the speaker lookup from troops to party templates. An
// unknown repeat mode prints with its bits in place: 6 << 12 gives 24576.
TEST(Dialogs, PartnerText) {
  CModuleDatabase database;
  AddRecord(database.troops, 0, "trp_player");
  AddRecord(database.troops, 1, "trp_guard");
  AddRecord(database.party_templates, 3, "pt_looters");
  struct Case {
    int32_t word;
    const char* text;
  } cases[] = {
      {4095 | 1 << 16, "anyone|plyr"},
      {1 << 17 | 3, "pt_looters|party_tpl"},
      {1 << 17 | 7, "7|party_tpl"},  // no such party template
      {5, "5"},                      // no such troop
      {1048576, "trp_player|other(trp_guard)"},
      {1048577, "trp_guard|other(trp_guard)"},
      {9 << 20 | 4095, "anyone|other(9)"},  // third troop missing
      {4095 | 1 << 17, "anyone|party_tpl"},
      {4095 | 1 << 16 | 1 << 17, "anyone|plyr|party_tpl"},
      {4095 | 1 << 17 | 1 << 18, "anyone|party_tpl|auto_proceed"},
      {2097152001, "trp_guard|other(2000)"},
      {-1, "anyone|plyr|party_tpl|other(4095)|auto_proceed|multi_line|61440"},
      {4095 | 1 << 18 | 1 << 19, "anyone|auto_proceed|multi_line"},
      {1 | 1 << 12, "trp_guard|repeat_for_factions"},
      {1 | 2 << 12, "trp_guard|repeat_for_parties"},
      {1 | 3 << 12, "trp_guard|repeat_for_troops"},
      {1 | 4 << 12, "trp_guard|repeat_for_100"},
      {1 | 5 << 12, "trp_guard|repeat_for_1000"},
      {1 | 6 << 12, "trp_guard|24576"},
      {1 | 15 << 12, "trp_guard|61440"},
      {1 << 20 | 1 << 16 | 1 << 18 | 3 << 12, "trp_player|plyr|other(trp_guard)|auto_proceed|repeat_for_troops"},
  };
  for (const Case& c : cases) {
    CModuleDialog line;
    line.partner = c.word;
    EXPECT_EQ(PartnerText(line, database.party_templates.get(), database.troops.get()), c.text) << c.word;
  }
  // Without tables to look in, both troop numbers print as they are.
  CModuleDialog line;
  line.partner = 1048577;
  EXPECT_EQ(PartnerText(line, nullptr, nullptr), "1|other(1)");
}

// Only a dot followed by digits, with some text before it, counts as a suffix, and only the last
// one goes: "a.b.2" gives "a.b", while ".5" and "close_window." stay whole.
TEST(Dialogs, EndStateDropsNumericSuffix) {
  struct Case {
    const char* end_name;
    const char* text;
  } cases[] = {
      {"close_window.1", "close_window"}, {"close_window.12", "close_window"}, {"a.b.2", "a.b"},
      {"close_window.x", "close_window.x"}, {".5", ".5"}, {"close_window.", "close_window."},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    RecordList<CModuleDialog> lines;
    auto line = std::make_unique<CModuleDialog>();
    // No line in the list starts from state 7, so the text has to come from end_name.
    line->ending_state = 7;
    line->end_name = c.end_name;
    // Moving the unique_ptr does not move the record, so the pointer taken here still names it
    // once the list holds it.
    const CModuleDialog* kept = line.get();
    lines.Append(std::move(line));
    EXPECT_EQ(EndStateText(&lines, kept), c.text) << c.end_name;
  }
}

// The count of 5 is one more than the lines present. Partner 65537 is 65536 + 1, trp_guard with
// plyr, and 1052671 is 1048576 + 4095, anyone with other troop 1. The last line's operation claims
// 21 parameters, which is refused.
constexpr std::string_view kConversation =
    "dialogsfile version 2\r\n"
    "5\r\n"
    "dlga_start:guard_talk 1 0 1 31 2 1 0 Halt!_Who_goes_\"there\"? 101 0 NO_VOICEOVER \r\n"
    "dlga_guard_talk:close_window 65537 101 0 A_friend. 102 1 2040 0 NO_VOICEOVER \r\n"
    "dlga_guard_talk:close_window.1 1052671 101 0 Nobody. 103 0\r\n"
    "dlga_guard_talk:close_window.2 5 101 1 31 21 1 0 Lost 104 0 NO_VOICEOVER \r\n";

TEST(Dialogs, LoadReadsEveryField) {
  test::TempDir dir;
  auto lines = LoadDialogs(ConversionContext{}, dir.Write("conversation.txt", kConversation), LoadMode::kFull);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 4u);
  const CModuleDialog& first = (*lines)[0];
  EXPECT_EQ(first.id, "dlga_start:guard_talk");
  EXPECT_EQ(first.start_name, "start");
  EXPECT_EQ(first.end_name, "guard_talk");
  EXPECT_EQ(first.partner, 1);
  EXPECT_EQ(first.starting_state, 0);
  ASSERT_TRUE(first.conditions);
  EXPECT_EQ(first.conditions->size(), 1u);
  // The loader keeps underscores and quotes as they stand in the file; the writer turns them into
  // spaces and escaped quotes.
  EXPECT_EQ(first.text, "Halt!_Who_goes_\"there\"?");
  EXPECT_EQ(first.ending_state, 101);
  // A block of zero operations is null with no error, unlike the broken one below.
  EXPECT_FALSE(first.consequences);
  EXPECT_EQ(first.voice_over, "NO_VOICEOVER");
  EXPECT_EQ((*lines)[2].voice_over, "");
  // A broken conditions block ends the line: nothing after it is taken.
  const CModuleDialog& broken = (*lines)[3];
  EXPECT_FALSE(broken.conditions);
  EXPECT_EQ(broken.conditions.error.line, 1);
  EXPECT_EQ(broken.text, "");
  EXPECT_EQ(broken.ending_state, 0);
}

TEST(Dialogs, WritesEntries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("conversation.txt", kConversation);
  CModuleDatabase database;
  database.folder = dir.path();
  AddRecord(database.troops, 0, "trp_player");
  AddRecord(database.troops, 1, "trp_guard");
  std::filesystem::path out = dir.path() / "module_dialogs.py";
  // State 101 prints as guard_talk because the second line starts from it. No line starts from 102
  // or 103, so those print as close_window, the third line's without its ".1". The broken line
  // keeps ending state 0 and therefore ends in "start", and its troop 5 is not in the table and
  // stays a number.
  ASSERT_TRUE(WriteDialogs(database, context, database.FilePath("conversation.txt"), out));
  std::string expected(kDialogsPreamble);
  expected +=
      "[trp_guard, \"start\",\r\n[\r\n    (eq, 1, 0),\r\n],\r\n"
      "\"Halt! Who goes \\\"there\\\"?\", \"guard_talk\", []],\r\n\r\n"
      "[trp_guard|plyr, \"guard_talk\",\r\n[\r\n],\r\n"
      "\"A friend.\", \"close_window\", \r\n[\r\n    (change_screen_return),\r\n]],\r\n\r\n"
      "[anyone|other(trp_guard), \"guard_talk\",\r\n[\r\n],\r\n"
      "\"Nobody.\", \"close_window\", []],\r\n\r\n"
      "[5, \"guard_talk\",\r\n[\r\n"
      "    # Error found on line 1: Invalid Operation - Wrong Number of Parameters\r\n],\r\n"
      "\"\", \"start\", []],\r\n\r\n"
      "\r\n]";
  EXPECT_EQ(test::ReadFile(out), expected);
}

// A line that ends after its partner word starts from state 0 like any
// other: the first such line names the state for the lines after it.
TEST(Dialogs, LineCutBeforeItsStateStillNamesState0) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("conversation.txt",
            "dialogsfile version 2\r\n2\r\n"
            "dlga_lonely:close_window 1\r\n"
            "dlga_start:talk 1 0 0 Hello. 0 0 NO_VOICEOVER \r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  AddRecord(database.troops, 1, "trp_guard");
  std::filesystem::path out = dir.path() / "module_dialogs.py";
  ASSERT_TRUE(WriteDialogs(database, context, database.FilePath("conversation.txt"), out));
  std::string expected(kDialogsPreamble);
  expected +=
      "[trp_guard, \"lonely\",\r\n[\r\n],\r\n\"\", \"lonely\", []],\r\n\r\n"
      "[trp_guard, \"lonely\",\r\n[\r\n],\r\n\"Hello.\", \"lonely\", []],\r\n\r\n"
      "\r\n]";
  EXPECT_EQ(test::ReadFile(out), expected);
  auto lines = LoadDialogs(ConversionContext{}, dir.path() / "conversation.txt", LoadMode::kFull).records;
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u);
  // Asked directly, the two text functions give the names seen in the printed file.
  EXPECT_EQ(StartStateText(lines.get(), &(*lines)[1]), "lonely");
  EXPECT_EQ(EndStateText(lines.get(), &(*lines)[0]), "lonely");
}

// Blocks print as they are read: consequences failing at their second
// operation keep only their error line, opened as printed consequences are.
TEST(Dialogs, ConsequencesFailingLateKeepOnlyTheirErrorLine) {
  ConversionContext context;
  test::TempDir dir;
  // The line starts from and ends in state 0, so its end prints as "start", not close_window. The
  // first consequence, 2040 without parameters, is valid; the second claims 25 parameters and
  // fails, and the valid one is dropped with it.
  dir.Write("conversation.txt",
            "dialogsfile version 2\r\n1\r\n"
            "dlga_start:close_window 1 0 1 31 2 1 0 Bye. 0 2 2040 0 31 25 1 NO_VOICEOVER \r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  AddRecord(database.troops, 1, "trp_guard");
  std::filesystem::path out = dir.path() / "module_dialogs.py";
  ASSERT_TRUE(WriteDialogs(database, context, database.FilePath("conversation.txt"), out));
  EXPECT_EQ(test::ReadFile(out), std::string(kDialogsPreamble) +
                                     "[trp_guard, \"start\",\r\n[\r\n    (eq, 1, 0),\r\n],\r\n"
                                     "\"Bye.\", \"start\", \r\n[\r\n"
                                     "    # Error found on line 2: Invalid Operation - Wrong Number of Parameters\r\n"
                                     "]],\r\n\r\n\r\n]");
}

}  // namespace
}  // namespace zce
