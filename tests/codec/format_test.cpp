/*
 * Checks how numeric operations become module statements, one to a line ending in CRLF, and how a
 * block that cannot be read becomes an error text. A page is read into a list, each opcode gets
 * its name and flag prefixes, operands are named from the database and the operation, and nested
 * blocks are indented. The conversion that hands out its text in pieces has to agree with the one
 * that returns it whole. Context and database come from the fixture, fresh for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/conversion.h"
#include "codec/format.h"
#include "codec/operations.h"
#include "codec_fixture.h"
#include "model/context.h"

namespace zce {
namespace {

using codec_test::AddRecord;

using FormatTest = codec_test::CodecTest;

TEST_F(FormatTest, OperationNames) {
  struct Case {
    uint32_t opcode;
    const char* expected;
  };
  // Bit 31 is neg, bit 30 is this_or_next and the rest is the inner code: 3221225503 is
  // 0xC000001F, both flags over 31, so this_or_next|neg|eq. Flags are split off up to the inner
  // code 268435454; with one more the whole value prints as a number. One flag over code 0 prints
  // alone, but both over 0 print as a number.
  const Case cases[] = {
      {1, "call_script"},
      {3, "try_end"},
      {5, "else_try"},
      {1120, "dialog_box"},
      {2173, "store_troop_faction"},
      {2147483679u, "neg|eq"},
      {3221225503u, "this_or_next|neg|eq"},
      {1073741855u, "this_or_next|eq"},
      {2147483648u, "neg"},
      {1073741824u, "this_or_next"},
      {3221225472u, "3221225472"},
      {9999, "9999"},
      {2147493647u, "neg|9999"},
      {0, "0"},
      {2147483649u, "neg|call_script"},
      {2415919102u, "neg|268435454"},
      {2415919103u, "2415919103"},  // inner code above the flag range
      {3489660926u, "this_or_next|neg|268435454"},
      {4294967295u, "4294967295"},
  };
  for (const Case& c : cases) EXPECT_EQ(OperationName(c.opcode, context_.module_system), c.expected) << c.opcode;
}

// Printed names are looked up in a cache whose slots opcodes share: opcodes
// of one slot, in turn, each print under their own name.
TEST_F(FormatTest, OpcodesSharingACacheSlotKeepTheirNames) {
  // 1, 1025 and 2049 share a slot, as do neg|1 and neg|1025.
  const uint32_t opcodes[] = {1, 1025, 1, 2049, 2147483649u, 1, 2147484673u, 2147483649u, 1025, 1};
  // When 1 comes back after 1025 has used the slot, a lookup that did not compare the whole opcode
  // would print the other name.
  OperationList list;
  std::string expected;
  for (uint32_t opcode : opcodes) {
    list.push_back(CModuleCommand{opcode, {}});
    expected += '(';
    expected += OperationName(opcode, context_.module_system);
    expected += "),\r\n";
  }
  EXPECT_EQ(FormatOperations(&list, database_, 0, context_), expected);
}

TEST_F(FormatTest, StatementLinesAndLevels) {
  struct Case {
    const char* page;
    const char* expected;
  };
  // Each level is four spaces, and else_try and try_end print level with their try_begin. A
  // try_end with nothing open still counts down: the try_begin after it only makes up for that, so
  // its eq stays at the margin.
  const Case cases[] = {
      {"2133 2 72057594037927937 5", "(assign, reg1, 5),\r\n"},
      {"4 0 31 2 1 0 3 0", "(try_begin),\r\n    (eq, 1, 0),\r\n(try_end),\r\n"},
      {"4 0 5 0 3 0", "(try_begin),\r\n(else_try),\r\n(try_end),\r\n"},
      {"3 0 4 0 31 2 1 1 3 0", "(try_end),\r\n(try_begin),\r\n(eq, 1, 1),\r\n(try_end),\r\n"},
      {"6 3 1 0 5 7 3 1 0 5 12 1 2 3 0 3 0",
       "(try_for_range, 1, 0, 5),\r\n    (try_for_range_backwards, 1, 0, 5),\r\n        (try_for_agents, 2),\r\n"
       "        (try_end),\r\n    (try_end),\r\n"},
      {"11 1 1 4 0 3 0", "(try_for_parties, 1),\r\n    (try_begin),\r\n    (try_end),\r\n"},
      {"2147483652 0 31 2 1 0", "(neg|try_begin),\r\n(eq, 1, 0),\r\n"},  // a flagged try_begin opens nothing
      {"2147483679 2 1 2", "(neg|eq, 1, 2),\r\n"},
      {"9999 1 7", "(9999, 7),\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertTextToModuleCode(c.page, database_, context_), c.expected) << c.page;
}

TEST_F(FormatTest, InitialLevelIndentsEveryLine) {
  ErrorState error;
  OperationListPtr list = ReadOperationsFromText("31 2 1 0 2133 2 72057594037927937 5", error);
  EXPECT_EQ(FormatOperations(list.get(), database_, 2, context_),
            "        (eq, 1, 0),\r\n        (assign, reg1, 5),\r\n");
}

TEST_F(FormatTest, DeepNestingIndentsAtMostSixtyThreeLevels) {
  std::string page;
  // Seventy open blocks would put eq at level 70, but its indent stops at 63 * 4 = 252 spaces.
  for (int i = 0; i < 70; ++i) page += "4 0 ";
  page += "31 2 1 0";
  const ConversionResult converted = ConvertToModuleCode(page, database_, context_);
  const std::string& text = converted.text;
  std::string last = std::string(63 * 4, ' ') + "(eq, 1, 0),\r\n";
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  // Without this check a longer indent would pass too, since its tail is the same 252 spaces and
  // statement.
  EXPECT_EQ(text[text.size() - last.size() - 1], '\n');
  EXPECT_EQ(converted.operation_count, 71);
}

// In pieces the statements are the same bytes, in whole lines, and a block
// that fails gives its error before any piece.
TEST_F(FormatTest, ConversionInPiecesGivesTheSameText) {
  std::string nested;
  // With the assign in the middle this makes 40001 statements and, at up to 252 spaces of indent
  // each, megabytes of text.
  for (int i = 0; i < 20000; ++i) nested += "4 0 ";
  nested += "2133 2 72057594037927937 5 ";
  for (int i = 0; i < 20000; ++i) nested += "3 0 ";
  const std::string cases[] = {nested, "", "4 0 31 2 1 0 3 0", "2133 2 1", "2133 x 1 5", "4 0 4 0 4 0"};
  for (const std::string& text : cases) {
    ConversionResult whole = ConvertToModuleCode(text, database_, context_);
    std::string joined;
    int pieces = 0;
    ConversionResult in_pieces = ConvertToModuleCodeInPieces(text, database_, context_, [&](std::string_view piece) {
      EXPECT_TRUE(piece.ends_with("\r\n"));
      joined += piece;
      ++pieces;
    });
    EXPECT_EQ(in_pieces.failed, whole.failed) << text.substr(0, 20);
    // A failure leaves its message in the result's own text; on success the text went out through
    // the callback, so the joined pieces are compared.
    EXPECT_EQ(in_pieces.failed ? in_pieces.text : joined, whole.text) << text.substr(0, 20);
    if (whole.failed) {
      EXPECT_EQ(pieces, 0);
    }
    EXPECT_EQ(in_pieces.operation_count, whole.operation_count) << text.substr(0, 20);
  }
}

// Each conversion reports the count of what it converted, whatever the
// context converted before: a failure counts 0.
TEST_F(FormatTest, OperationCountIsTheConversionsOwn) {
  struct Case {
    const char* page;
    bool failed;
    int32_t count;
  };
  // In the last case 2 as an opcode would ask for 2133 parameters; read as a count it gives two
  // operations, 2133 2 1 5 and 4 0.
  const Case cases[] = {
      {"4 0 3 0 2133 2 1 2", false, 3},
      {"", false, 0},
      {"4 0 31 21 1", true, 0},  // fails at its second operation
      {"2133 3 1", true, 0},
      {"2133 x 1", true, 0},
      {"2 2133 2 1 5 4 0", false, 2},  // a block cut from a file, its count in front
  };
  for (const Case& c : cases) {
    // Five operations go first because no case expects 5, so a count left over in the context
    // would show.
    ASSERT_FALSE(ConvertToModuleCode("31 2 1 0 31 2 1 0 31 2 1 0 31 2 1 0 31 2 1 0", database_, context_).failed);
    const ConversionResult whole = ConvertToModuleCode(c.page, database_, context_);
    const ConversionResult in_pieces = ConvertToModuleCodeInPieces(c.page, database_, context_, [](std::string_view) {});
    const ConversionResult file_form = ConvertToFileForm(c.page);
    for (const ConversionResult* result : {&whole, &in_pieces, &file_form}) {
      EXPECT_EQ(result->failed, c.failed) << c.page;
      EXPECT_EQ(result->operation_count, c.count) << c.page;
    }
  }
}

TEST_F(FormatTest, NoListReportsTheReadError) {
  EXPECT_EQ(ConvertTextToModuleCode("4 0 31 21 1", database_, context_),
            "Error found on line 2: Invalid Operation - Wrong Number of Parameters");
  EXPECT_EQ(ConvertTextToModuleCode("2133 3 1", database_, context_),
            "Error found on line 1: Invalid Operation - Lack of Parameters");
  // No list: nothing to show.
  EXPECT_EQ(FormatOperations(nullptr, database_, 0, context_), "");
}

TEST_F(FormatTest, OperandsUseTheDatabaseAndTheOperationName) {
  AddRecord(database_.troops, 0, "trp_player");
  AddRecord(database_.scripts, 0, "game_start");
  // The top byte of a tagged operand is its kind, the rest its index: 360287970189639680 is 5 *
  // 2^56, troop 0, and 936748722493063168 is 13 * 2^56, script 0, whose stored id lacks the
  // script_ prefix. 216172782113783808 is 3 * 2^56, string 0, which the database does not hold, so
  // it prints as str_0. Untagged numbers are named by the operation: 30 as a slot, 16711680 as a
  // hex color.
  std::string page =
      "520 3 72057594037927936 360287970189639680 30 "  // troop_get_slot reg0 trp_player 30
      "1 1 936748722493063168 "                           // call_script script_game_start
      "2147484188 3 360287970189639680 30 1 "             // neg|troop_slot_eq
      "2320 2 1 2 "                                       // str_store_string
      "1106 2 216172782113783808 16711680";               // display_message
  EXPECT_EQ(ConvertTextToModuleCode(page, database_, context_),
            "(troop_get_slot, reg0, \"trp_player\", slot_troop_spouse),\r\n"
            "(call_script, \"script_game_start\"),\r\n"
            "(neg|troop_slot_eq, \"trp_player\", slot_troop_spouse, 1),\r\n"
            "(str_store_string, s1, 2),\r\n"
            "(display_message, \"str_0\", 0xFF0000),\r\n");
}

}  // namespace
}  // namespace zce
