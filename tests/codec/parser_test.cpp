/*
 * Checks how statements written as module system code become numbers, and that the numbers can be
 * rendered and read again. The tests follow the stages: SplitStatements cuts the text into names
 * and parameters, OperationCode and ResolveParameter turn those into numbers, and ConvertToText
 * joins them or reports the statement that failed. They share the records loaded in SetUp and the
 * fixture's context_, whose table of local names grows as names are resolved and is emptied when a
 * conversion starts. Later tests cover numbered ids, repeated ids and the additions that collect
 * what the module lacks.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/additions.h"
#include "codec/conversion.h"
#include "codec/format.h"
#include "codec/parser.h"
#include "codec_fixture.h"
#include "model/context.h"

namespace zce {
namespace {

using codec_test::AddQuickString;
using codec_test::AddRecord;

// Builds the value of a reference, with the kind of object from bit 56 up and its index below.
// Tagged(5, 3) is 5 * 72057594037927936 + 3 = 360287970189639683. The tag is widened before the
// shift because a 32-bit int cannot be shifted by 56.
std::string Tagged(int tag, int64_t index) { return std::to_string((int64_t{tag} << 56) + index); }

// "name(p1|p2);" per statement, or "error <line>: <message>".
std::string Describe(const std::optional<StatementList>& statements, const ErrorState& error) {
  // Tested first, since the error fields say something about this text only when no list came
  // back.
  if (!statements) {
    return "error " + std::to_string(error.line) + ": " + error.message;
  }
  std::string out;
  for (const Statement& statement : *statements) {
    out += statement.name + "(";
    for (size_t i = 0; i < statement.parameters.size(); ++i) {
      // A parameter may hold "|" itself, so a|b|0 in an expected text can stand for the two
      // parameters a|b and 0.
      if (i) out += '|';
      out += statement.parameters[i];
    }
    out += ");";
  }
  return out;
}

class ParserTest : public codec_test::CodecTest {
 protected:
  void SetUp() override {
    CodecTest::SetUp();
    // The indexes matter, as the expected values carry them: itm_sword at 1 must come out as
    // Tagged(4, 1). Scripts and mission templates are stored without the prefix used in code, so
    // script_game_start has to find game_start and mt_town_center has to find town_center.
    AddRecord(database_.variables, 0, "player_gold");
    AddRecord(database_.strings, 0, "str_hello");
    AddRecord(database_.items, 1, "itm_sword");
    AddRecord(database_.troops, 3, "trp_three");
    AddRecord(database_.troops, 5, "trp_three");  // the record nearer the head wins
    AddRecord(database_.factions, 2, "fac_player_supporters_faction");
    AddRecord(database_.factions, 0, "fac_a");
    AddRecord(database_.quests, 0, "qst_a");
    AddRecord(database_.party_templates, 0, "pt_a");
    AddRecord(database_.parties, 0, "p_town_1");
    AddRecord(database_.scenes, 0, "scn_a");
    AddRecord(database_.mission_templates, 4, "town_center");
    AddRecord(database_.menus, 0, "mnu_start");
    AddRecord(database_.scripts, 2, "game_start");
    AddRecord(database_.particle_systems, 0, "psys_fire");
    AddRecord(database_.scene_props, 0, "spr_door");
    AddRecord(database_.sounds, 0, "snd_click");
    AddRecord(database_.map_icons, 0, "icon_player");
    AddRecord(database_.meshes, 0, "mesh_a");
    AddRecord(database_.presentations, 0, "prsnt_a");
    AddQuickString(database_, 0, "qstr_Hello_there", "Hello there");
    // The same text under two ids, so that a search by text has a choice to make.
    AddQuickString(database_, 1, "qstr_Twice", "Twice");
    AddQuickString(database_, 2, "qstr_Twice_again", "Twice");
    AddRecord(database_.music, 0, "track_a");
    AddRecord(database_.music, 1, "trac_short");
    AddRecord(database_.tableau_materials, 0, "tab_banner");
    AddRecord(database_.tableau_materials, 1, "tab_x_tab_y");
    AddRecord(database_.animations, 0, "anim_stand");
  }
};

TEST_F(ParserTest, SplitStatements) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The number in an error counts statements, not lines of text. Empty statements and lines that
  // start with # are left out, so the call_script on the fourth line is number 2. Twenty
  // parameters pass and a twenty-first is refused. One trailing comma is dropped, but a second in
  // a row is an error. A statement ends at the first closing parenthesis outside a quoted text,
  // which is why (a, (b), c) gives a with the single parameter (b.
  const Case cases[] = {
      {"", ""},
      {"(assign, reg1, 5),", "assign(reg1|5);"},
      {"\t(assign,\treg1 , 5 ),\r\n", "assign(reg1|5);"},
      {"   # (assign, reg1, 5)", ""},
      {"(try_begin),(try_end),", "try_begin();try_end();"},
      {"(try_begin), # end (x)", "try_begin();x();"},  // parentheses in a comment still count
      {"[(eq, 1, 0)]\n\n(ge,2,1)", "eq(1|0);ge(2|1);"},
      {"(eq, 1, 0,)", "eq(1|0);"},  // trailing comma
      {"(eq, 1,)", "eq(1);"},
      {"(eq,,1,0)", "error 1: Invalid Operation - Lack of Parameters"},
      {"(assign,)", "assign();"},
      {"(), (,), (try_begin)", "try_begin();"},
      // A quoted text is kept whole: blanks, commas, parentheses, \" inside.
      {"(str_store_string, s1, \"a, b\")", "str_store_string(s1|\"a, b\");"},
      {"(display_message, \"@Hi (you), \\\"x\\\" there\"), (eq, 1, 0)",
       "display_message(\"@Hi (you), \\\"x\\\" there\");eq(1|0);"},
      {"(x, \":a, 5)", "x(\":a|5);"},  // a quote no other closes is an ordinary character
      // Blanks between two words are kept (and refused later); around "|" they go.
      {"(assign, reg1 5)", "assign(reg1 5);"},
      {"(neg | eq, a | b, 0)", "neg|eq(a|b|0);"},
      {"(a, (b), c)", "a((b);"},
      {"(assign, reg1,\n 5)", ""},  // a statement never spans lines
      {"(call_script, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)", "call_script(1|2|3|4|5|6|7|8|9|10);"},
      {"(call_script, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20)",
       "call_script(1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20);"},
      {"()\n(try_begin)\n# (x)\n(call_script, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21)",
       "error 2: Invalid Operation - Wrong Number of Parameters"},
      {"(try_begin), (eq, 1, , 0)", "error 2: Invalid Operation - Lack of Parameters"},
      {"(eq, 1, 0,,)", "error 1: Invalid Operation - Lack of Parameters"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, because a successful split does not clear it.
    ErrorState error;
    // Describe takes error by reference, so it sees what SplitStatements wrote, in whatever order
    // the arguments are evaluated.
    EXPECT_EQ(Describe(SplitStatements(c.text, error), error), c.expected) << c.text;
  }
}

TEST_F(ParserTest, StatementErrorStateIsKeptOnSuccess) {
  // A stale error put in beforehand. Its line survives the split, so a caller must judge success
  // by the returned optional and not by this state.
  ErrorState error{7, "Invalid Operation - Lack of Parameters"};
  ASSERT_TRUE(SplitStatements("(try_begin)", error));
  EXPECT_EQ(error.line, 7);
}

TEST_F(ParserTest, OperationCodes) {
  struct Case {
    std::string name;
    const char* expected;
  };
  // Prefixes are bits above the code: neg is 2147483648 and this_or_next is 1073741824. With eq as
  // 31, neg|eq is 2147483679, and both prefixes together give 3221225503. An unknown name alone
  // gives an empty result, but behind a prefix it adds nothing and leaves the bare bit.
  const Case cases[] = {
      {"assign", "2133"},
      {"call_script", "1"},
      {"end_try", "3"},
      {"else_try_begin", "5"},
      {"tutorial_box", "1120"},
      {"store_faction_of_troop", "2173"},
      {"neg|eq", "2147483679"},
      {"neq", "2147483679"},
      {"this_or_next|neg|eq", "3221225503"},
      {"this_or_next|eq", "1073741855"},
      {"neg|nonsense", "2147483648"},
      {"neg|", "2147483648"},
      {"neg|5", "2147483653"},
      {"2133", "2133"},
      {"1.5", ""},
      {"+5", "5"},
      {"neg|neg|ge", "2147483678"},  // Python's "|": one bit
      {"nonsense", ""},
      {"Assign", ""},
      {"neg", "2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(OperationCode(c.name, context_.module_system), c.expected) << c.name;

  // A hundred thousand prefixes must give what one gives. Nesting a call for each prefix could
  // exhaust the stack here, and adding the bit instead of or-ing it would change the number.
  std::string chain;
  for (int i = 0; i < 100000; ++i) chain += "neg|";
  EXPECT_EQ(OperationCode(chain + "eq", context_.module_system), "2147483679");
}

TEST_F(ParserTest, ResolvesRegistersConstantsAndNumbers) {
  struct Case {
    const char* text;
    std::string expected;
  };
  // An empty result means the parameter is not known. reg values carry a tag, while s and pos give
  // the bare index. Parts joined by "|" are or-ed: itp_unique is 4096, itp_always_loot adds 8192
  // and the two make 12288, while reg1|reg2 keeps one tag and has 1|2 = 3 as its index. An unknown
  // first part counts as zero, yet an empty one refuses the whole.
  const Case cases[] = {
      {"reg1", "72057594037927937"},
      {"reg65", Tagged(1, 65)},
      {"reg66", ""},
      {"pos1", "1"},
      {"pos_belfry_begin", "64"},
      {"pos64", ""},
      {"s0", "0"},
      {"s67", "67"},
      {"s68", ""},
      {"0x10", "16"},
      {"0xFF0000", "16711680"},
      {"0xffffffffffffffff", "18446744073709551615"},
      {"0x1g", ""},
      {"0x", ""},
      {"0x1|0x2", "3"},
      {"itp_type_one_handed_wpn", "2"},
      {"itp_type_one_handed_wpn|itp_unique", ""},  // the item type branch decides
      {"key_space", "57"},
      {"key_nothing", ""},
      {"gk_infantry_hear", "30"},
      {"gk_group0_hear", "30"},
      {"-7", "-7"},
      {"1.5", ""},
      {"itp_unique|itp_unique", "4096"},
      {"itp_unique|itp_always_loot", "12288"},
      {"nothing|itp_unique", "4096"},
      {"|itp_unique", ""},
      {"reg1|reg2", std::to_string((uint64_t{1} << 56) + 3)},
      {"slot_troop_spouse", "30"},
      {"ca_strength", "0"},
      {"ek_body", "5"},
      {"ti_once", "100000000.000000"},
      {"ti_simulate_battle", "-5.000000"},
      {"kingdoms_begin", Tagged(6, 2)},  // module constant: its identifier is resolved
      {"villages_begin", ""},            // p_village_1 is not loaded
      {"nothing", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveParameter(database_, c.text, context_), c.expected) << c.text;
}

TEST_F(ParserTest, ResolvesReferences) {
  struct Case {
    const char* text;
    std::string expected;
  };
  // The prefix picks the table to search and the tag of the result. Skills are tagged, but ca_ and
  // wpt_ names give bare numbers, such as 3 for ca_charisma. A missing id gives an empty text and
  // not 0, because 0 is a valid result, as for ca_strength.
  const Case cases[] = {
      {"\"$player_gold\"", "144115188075855872"},
      {"\"$missing\"", ""},
      {"\"str_hello\"", Tagged(3, 0)},
      {"\"qstr_Hello_there\"", Tagged(22, 0)},
      {"\"@Hello_there\"", ""},  // the text form of a quick string is not an id
      {"\"itm_sword\"", Tagged(4, 1)},
      {"\"script_game_start\"", Tagged(13, 2)},
      {"\"script_missing\"", ""},
      {"\"prsnt_a\"", Tagged(21, 0)},
      {"\"trp_three\"", Tagged(5, 3)},
      {"\"p_town_1\"", Tagged(9, 0)},
      {"\"fac_a\"", Tagged(6, 0)},
      {"\"skl_riding\"", Tagged(19, 24)},
      {"\"skl_bogus\"", ""},
      {"\"ca_charisma\"", "3"},
      {"\"wpt_firearm\"", "6"},
      {"\"ca_bogus\"", ""},
      {"\"pt_a\"", Tagged(8, 0)},
      {"\"mnu_start\"", Tagged(12, 0)},
      {"\"qst_a\"", Tagged(7, 0)},
      {"\"psys_fire\"", Tagged(14, 0)},
      {"\"tableau_banner\"", Tagged(24, 0)},
      {"\"tableau_x_tableau_y\"", Tagged(24, 1)},  // every occurrence is replaced
      {"\"tab_banner\"", ""},
      {"\"snd_click\"", Tagged(16, 0)},
      {"\"track_a\"", Tagged(23, 0)},
      {"\"trac_short\"", Tagged(23, 1)},
      {"\"anim_stand\"", Tagged(25, 0)},
      {"\"mesh_a\"", Tagged(20, 0)},
      {"\"mt_town_center\"", Tagged(11, 4)},
      {"\"scn_a\"", Tagged(10, 0)},
      {"\"icon_player\"", Tagged(18, 0)},
      {"\"spr_door\"", Tagged(15, 0)},
      {"\"other\"", ""},
      {"\"\"", ""},
      {"\"", ""},
      {"\"trp_three", ""},  // no closing quote: not a reference
      {"\"5\"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveParameter(database_, c.text, context_), c.expected) << c.text;

  // Skill names do not come from the database, so they resolve with no records loaded; a troop id
  // needs its record.
  CModuleDatabase empty;
  EXPECT_EQ(ResolveParameter(empty, "\"trp_three\"", context_), "");
  EXPECT_EQ(ResolveParameter(empty, "\"skl_riding\"", context_), Tagged(19, 24));
}

TEST_F(ParserTest, LocalNamesAreInternedInOrder) {
  // 1224979098644774912 is Tagged(17, 0). The value holds only the slot a name was given on first
  // use, so the order of these calls matters. The name is stored with its colon but without the
  // quotes.
  EXPECT_EQ(ResolveParameter(database_, "\":target\"", context_), "1224979098644774912");
  EXPECT_EQ(ResolveParameter(database_, "\":other\"", context_), Tagged(17, 1));
  EXPECT_EQ(ResolveParameter(database_, "\":target\"", context_), "1224979098644774912");
  EXPECT_EQ(context_.local_names[0], ":target");
}

TEST_F(ParserTest, FullLocalNameTableReusesTheLastSlot) {
  // Each name gets slot i only if the table starts out empty, so nothing may be interned before
  // this loop.
  for (int i = 0; i < kLocalNameSlots; ++i) EXPECT_EQ(InternLocalName(":v" + std::to_string(i), context_), i);
  EXPECT_EQ(InternLocalName(":v5", context_), 5);
  // With no slot free, a new name overwrites the last one. :v1023 is then forgotten, and asking
  // for it again takes slot 1023 back from :new, while :v5 and the other earlier names keep their
  // slots.
  EXPECT_EQ(InternLocalName(":new", context_), 1023);
  EXPECT_EQ(context_.local_names[1023], ":new");
  EXPECT_EQ(InternLocalName(":v1023", context_), 1023);
}

TEST_F(ParserTest, ConvertModuleCodeToText) {
  struct Case {
    const char* text;
    const char* expected;
    int32_t count;
  };
  // Each statement becomes its operation code, the number of parameters and the parameters, with a
  // space after each number: (assign, reg1, 5) gives 2133, 2, the tagged register and 5. On
  // failure the text is the message alone, with nothing of the statements converted before it.
  const Case cases[] = {
      {"(assign, reg1, 5),", "2133 2 72057594037927937 5 ", 1},
      {"", "", 0},
      {"(try_begin),", "4 0 ", 1},
      {"  # (assign, reg1, 5)\n(try_begin), # done\r\n(try_end),", "4 0 3 0 ", 2},
      {"(neg|eq, reg1, 0), (this_or_next|neg|eq, 1, 2)", "2147483679 2 72057594037927937 0 3221225503 2 1 2 ", 2},
      {"(assign, \":a\", 1),\n(assign, \":b\", \":a\"),",
       "2133 2 1224979098644774912 1 2133 2 1224979098644774913 1224979098644774912 ", 2},
      {"(troop_set_slot, \"trp_three\", slot_troop_spouse, \"fac_a\")",
       "500 3 360287970189639683 30 432345564227567616 ", 1},
      {"(try_begin),\n(bogus, 1)", "Error found on line 2: Unknown Operation", 0},
      {"(try_begin),\n(assign, reg1, \"$missing\")",
       "Error found on line 2: Unknown Paramter \"$missing\": not in variables.txt", 0},
      // Quick strings in their text form resolve by text; an unknown text is named.
      {"(str_store_string, s1, \"@Hello there\")", "2320 2 1 1585267068834414592 ", 1},
      {"(str_store_string, s1, \"@Twice\")", "2320 2 1 1585267068834414593 ", 1},  // the first of that text
      {"(str_store_string, s1, \"@Hello, there\")", "Error found on line 1: Unknown Paramter \"@Hello, there\"", 0},
      {"(assign, reg1 5)", "Error found on line 1: Invalid Parameter - Words Without a Comma \"reg1 5\"", 0},
      {"(neg | eq, reg1, 0)", "2147483679 2 72057594037927937 0 ", 1},
      // Text without a statement is an error; blanks and comments alone are not.
      {"abc", "Error found on line 1: No Statement Found", 0},
      {"hello world\n(", "Error found on line 1: No Statement Found", 0},
      {" \r\n\t\n  # (assign, reg1, 5)\r\n", "", 0},
      {"(str_store_string, s1, \"a,b\")", "Error found on line 1: Unknown Paramter \"a,b\"", 0},
      {"(try_begin)\n(call_script, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21)",
       "Error found on line 2: Invalid Operation - Wrong Number of Parameters", 0},
      {"(eq, 1, , 0)", "Error found on line 1: Invalid Operation - Lack of Parameters", 0},
  };
  // One context for all: a failure's count is 0, not the one before it.
  for (const Case& c : cases) {
    const ConversionResult result = ConvertToText(c.text, database_, context_);
    EXPECT_EQ(result.text, c.expected) << c.text;
    EXPECT_EQ(result.operation_count, c.count) << c.text;
  }
}

// Every unknown parameter is named; a global the module lacks says where it
// is missing, and an id one edit from a known one is offered.
TEST_F(ParserTest, UnknownParameterSaysWhichAndSuggestsTheNearId) {
  // One edit is a letter missing, added or changed, or two neighbours swapped. trp_thrxx has two
  // changed letters, so it gets no offer. Suggestions use the form written in code, so the record
  // town_center is offered as mt_town_center.
  const std::pair<const char*, const char*> cases[] = {
      {"(assign, \"$g_new_var\", 1)", "Unknown Paramter \"$g_new_var\": not in variables.txt"},
      {"(assign, \"$player_gld\", 1)",
       "Unknown Paramter \"$player_gld\": not in variables.txt; did you mean \"$player_gold\"?"},
      {"(assign, reg1, \"trp_thre\")", "Unknown Paramter \"trp_thre\": did you mean \"trp_three\"?"},
      {"(assign, reg1, \"trp_thrree\")", "Unknown Paramter \"trp_thrree\": did you mean \"trp_three\"?"},
      {"(assign, reg1, \"itm_swerd\")", "Unknown Paramter \"itm_swerd\": did you mean \"itm_sword\"?"},
      {"(assign, reg1, \"trp_thrxx\")", "Unknown Paramter \"trp_thrxx\""},  // two edits
      {"(call_script, \"script_game_strat\")",
       "Unknown Paramter \"script_game_strat\": did you mean \"script_game_start\"?"},
      {"(assign, reg1, \"mt_town_centre\")",  // two letters swapped
       "Unknown Paramter \"mt_town_centre\": did you mean \"mt_town_center\"?"},
      {"(assign, reg1, \"itm_sword\", bogus_constant)", "Unknown Paramter bogus_constant"},
      {"(assign, reg1, \"nothing_known\")", "Unknown Paramter \"nothing_known\""},
  };
  for (const auto& [text, message] : cases) {
    ConversionResult result = ConvertToText(text, database_, context_);
    EXPECT_TRUE(result.failed) << text;
    EXPECT_EQ(result.text, std::string("Error found on line 1: ") + message) << text;
  }
  // Without a module every global is missing, and nothing is offered.
  CModuleDatabase empty;
  EXPECT_EQ(ConvertToText("(assign, \"$player_gld\", 1)", empty, context_).text,
            "Error found on line 1: Unknown Paramter \"$player_gld\": not in variables.txt");
}

// Statements whose meaning the conversion used to change without a word.
TEST_F(ParserTest, KeepsMeaningOrFailsNamingTheStatement) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"(neg|neg|ge, 1, 2)", "2147483678 2 1 2 "},
      {"(this_or_next|neg|this_or_next|eq, 1, 2)", "3221225503 2 1 2 "},
      {"(assign, reg1, itp_unique|itp_unique)", "2133 2 72057594037927937 4096 "},
      {"(try_begin), (assign, , 5)", "Error found on line 2: Invalid Operation - Lack of Parameters"},
      {"(assign,,,,)", "Error found on line 1: Invalid Operation - Lack of Parameters"},
      {"(assign, reg1, 5,,)", "Error found on line 1: Invalid Operation - Lack of Parameters"},
      {"(assign, reg1, 5,)", "2133 2 72057594037927937 5 "},
      {"(assign, reg1, +5)", "2133 2 72057594037927937 5 "},
      {"(assign, reg1, 007)", "2133 2 72057594037927937 7 "},
      {"(assign, reg1, -0)", "2133 2 72057594037927937 0 "},
      {"(assign, reg1, 0x7fffffffffffffff)", "2133 2 72057594037927937 9223372036854775807 "},
      {"(assign, reg1, -9223372036854775808)", "2133 2 72057594037927937 -9223372036854775808 "},
      {"(assign, reg1, 0x10000000000000000)", "Error found on line 1: Number Out of Range"},
      {"(assign, reg1, 9223372036854775808)", "Error found on line 1: Number Out of Range"},
      {"(assign, reg1, 99999999999999999999|1)", "Error found on line 1: Number Out of Range"},
      {"(try_begin), (assign, reg1, 1.5)", "Error found on line 2: Invalid Parameter - Not an Integer \"1.5\""},
      {"(assign, reg1, 1e3)", "Error found on line 1: Invalid Parameter - Not an Integer \"1e3\""},
      {"(assign, reg1, inf)", "Error found on line 1: Invalid Parameter - Not an Integer \"inf\""},
      {"(assign, reg1, -inf)", "Error found on line 1: Invalid Parameter - Not an Integer \"-inf\""},
      {"(assign, reg1, 1_000)", "Error found on line 1: Invalid Parameter - Not an Integer \"1_000\""},
      {"(assign, reg1, 0o17)", "Error found on line 1: Invalid Parameter - Not an Integer \"0o17\""},
      {"(assign, reg1, 0b101)", "Error found on line 1: Invalid Parameter - Not an Integer \"0b101\""},
      {"(assign, reg1, 0x1g)", "Error found on line 1: Invalid Parameter - Not an Integer \"0x1g\""},
      {"(assign, reg1, -0x10)", "Error found on line 1: Invalid Parameter - Not an Integer \"-0x10\""},
      {"(assign, reg1, itp_unique|1.5)", "Error found on line 1: Invalid Parameter - Not an Integer \"itp_unique|1.5\""},
      {"(2133, reg1, 5)", "2133 2 72057594037927937 5 "},
      {"(2133.0, reg1, 5)", "Error found on line 1: Invalid Parameter - Not an Integer \"2133.0\""},
  };
  // This call returns only a string, so an error message arrives where the numbers would.
  for (const Case& c : cases) EXPECT_EQ(ConvertModuleCodeToText(c.text, database_, context_), c.expected) << c.text;
}

TEST_F(ParserTest, ConversionEmptiesLocalNamesFirstAndKeepsThemForRendering) {
  // If the conversion did not empty the table before interning, :count would land in slot 1 and
  // the numbers below would differ.
  context_.local_names[0] = ":stale";
  std::string page = ConvertModuleCodeToText("(assign, \":count\", 3), (val_add, \":count\", \":step\")", database_, context_);
  EXPECT_EQ(page, "2133 2 1224979098644774912 3 2105 2 1224979098644774912 1224979098644774913 ");
  // The page holds slots, not names. Rendering takes the names from context_, so it has to come
  // before another conversion replaces them.
  EXPECT_EQ(ConvertTextToModuleCode(page, database_, context_),
            "(assign, \":count\", 3),\r\n(val_add, \":count\", \":step\"),\r\n");
}

TEST_F(ParserTest, RoundTripThroughBothForms) {
  // Mixes tagged references with bare numbers whose meaning depends on the operation: 16711680
  // after 1106 is a colour that is written as 0xFF0000 and must read back as the same decimal.
  // 2147484188 is operation 540 with the neg bit, and 936748722493063170 is Tagged(13, 2).
  const char* page =
      "4 0 520 3 72057594037927936 360287970189639683 30 2147484188 3 360287970189639683 30 1 "
      "2320 2 1 216172782113783808 1106 2 216172782113783808 16711680 700 2 1 64 "
      "71 1 57 2170 3 72057594037927937 24 360287970189639683 1 1 936748722493063170 "
      "2133 2 1585267068834414592 1729382256910270464 5 0 3 0 ";
  std::string module_code = ConvertTextToModuleCode(page, database_, context_);
  // The comparison is exact, down to the space at the end. The module code is printed on failure
  // to show which of the two directions went wrong.
  EXPECT_EQ(ConvertModuleCodeToText(module_code, database_, context_), page) << module_code;
}

}  // namespace
}  // namespace zce

namespace zce {
namespace {

TEST_F(ParserTest, NumberedFormsReadBackAsTheirIndexWithOrWithoutAModule) {
  // The number after the prefix is the index itself, so trp_897 gives Tagged(5, 897) though no
  // such troop is loaded. It must be plain digits with no leading zero, though 0 alone is
  // accepted. 268435454 still passes and 268435455 does not. A global needs its dollar sign, so
  // var_3 is refused.
  const struct {
    const char* text;
    std::string expected;
  } cases[] = {
      {"\"$var_1165\"", Tagged(2, 1165)}, {"\"trp_897\"", Tagged(5, 897)},      {"\"scn_524\"", Tagged(10, 524)},
      {"\"qstr_1729\"", Tagged(22, 1729)}, {"\"script_12\"", Tagged(13, 12)},    {"\"mt_3\"", Tagged(11, 3)},
      {"\"tableau_7\"", Tagged(24, 7)},   {"\"skl_40\"", Tagged(19, 40)},       {"\"track_5\"", Tagged(23, 5)},
      {"\"p_0\"", Tagged(9, 0)},          {"\"pt_2\"", Tagged(8, 2)},           {"\"anim_268435454\"", Tagged(25, 268435454)},
      {"\"trp_07\"", ""},                 {"\"trp_\"", ""},                     {"\"trp_3x\"", ""},
      {"\"trp_268435455\"", ""},          {"\"trp_-1\"", ""},                   {"\"var_3\"", ""},
  };
  CModuleDatabase empty;
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveParameter(database_, c.text, context_), c.expected) << c.text;
    EXPECT_EQ(ResolveParameter(empty, c.text, context_), c.expected) << c.text << " without a module";
  }
}

// trp_three is the id of troops 3 and 5: the second prints as its number,
// except in source for the module system, which has no numbered form.
TEST_F(ParserTest, ALaterRecordOfARepeatedIdPrintsItsNumberAndReadsBack) {
  // Assigns troop 3 and then troop 5 to reg1. Were both printed by id, the second would read back
  // as 3.
  const std::string page = "2133 2 72057594037927937 " + Tagged(5, 3) + " 2133 2 72057594037927937 " + Tagged(5, 5) + " ";
  const std::string statements = ConvertTextToModuleCode(page, database_, context_);
  EXPECT_EQ(statements, "(assign, reg1, \"trp_three\"),\r\n(assign, reg1, \"trp_5\"),\r\n");
  EXPECT_EQ(ConvertModuleCodeToText(statements, database_, context_), page);
  // Both troops now print alike, so this text cannot tell 5 from 3 and is not read back.
  context_.quick_string_text_mode = true;
  EXPECT_EQ(ConvertTextToModuleCode(page, database_, context_),
            "(assign, reg1, \"trp_three\"),\r\n(assign, reg1, \"trp_three\"),\r\n");
}

TEST_F(ParserTest, AdditionsTakeGlobalsAndQuickStringsTheModuleLacks) {
  // $g_new comes twice and must keep one index. The new quick string comes once with blanks and
  // once with underscores, and both must count as one text. $var_7 already carries its index, so
  // it is not collected.
  const char* text =
      "(assign, \"$g_new\", 1),\n(display_message, \"@Hello_there\"),\n(display_message, \"@A new, one\"),\n"
      "(assign, \"$g_new\", 2),\n(display_message, \"@A_new,_one\"),\n(assign, \"$var_7\", 3),\n";
  EXPECT_EQ(ConvertToText(text, database_, context_).text,
            "Error found on line 1: Unknown Paramter \"$g_new\": not in variables.txt");

  ModuleAdditions additions;
  // context_ keeps just the pointer, so additions has to outlive the conversions that use it.
  context_.additions = &additions;
  ConversionResult result = ConvertToText(text, database_, context_);
  // New entries are numbered after the loaded ones: player_gold is global 0, so g_new becomes 1,
  // and quick strings 0 to 2 exist, so the new one becomes 3. @Hello_there matches the loaded text
  // "Hello there" and reuses index 0.
  EXPECT_EQ(result.text, "2133 2 " + Tagged(2, 1) + " 1 1106 1 " + Tagged(22, 0) + " 1106 1 " + Tagged(22, 3) +
                             " 2133 2 " + Tagged(2, 1) + " 2 1106 1 " + Tagged(22, 3) + " 2133 2 " + Tagged(2, 7) +
                             " 3 ");
  // The global is kept without its dollar sign. The quick string is kept with underscores for
  // blanks, and its id also drops the comma, so A_new,_one becomes qstr_A_new_one.
  EXPECT_EQ(additions.globals, std::vector<std::string>{"g_new"});
  ASSERT_EQ(additions.quick_strings.size(), 1u);
  EXPECT_EQ(additions.quick_strings[0].id, "qstr_A_new_one");
  EXPECT_EQ(additions.quick_strings[0].text, "A_new,_one");
  // A name that cannot be a line of variables.txt is not added.
  EXPECT_EQ(ConvertToText("(assign, \"$g two\", 1)", database_, context_).text,
            "Error found on line 1: Unknown Paramter \"$g two\": not in variables.txt");
}

}  // namespace
}  // namespace zce
