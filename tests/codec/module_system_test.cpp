/*
 * Checks how a user's own module system folder changes the names that conversions write and read.
 * Its Python files are scanned as text for integer assignments and for the operand forms in
 * operation comments; ModuleSystemNames joins the results, and a conversion uses them while the
 * context points at that object. The rule behind the expected values is that a name is written
 * only if the user's folder would read it back as the same number; otherwise the number stays. The
 * last tests cover the folder itself: which build it uses, which files are read and how a failure
 * is reported.
 */
#include "codec/module_system.h"

#include <gtest/gtest.h>

#include "codec/format.h"
#include "codec/parser.h"
#include "tests/codec/codec_fixture.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

TEST(ReadAssignments, TakesPlainIntegerLinesOnly) {
  // A line counts if its name starts in the first column and a single integer is all that follows,
  // apart from blanks and a comment. The byte order mark before the first line must not become
  // part of call_script. Hex may fill all 64 bits, so 0xFFFFFFFFFFFFFFFF is -1.
  // 18446744073709551616 is 2^64 and -9223372036854775809 lies one below the lowest value, so both
  // lines are dropped rather than wrapped.
  const std::string text =
      "\xEF\xBB\xBF"
      "call_script = 1 # (call_script,<script_id>),\n"
      "hex_value=0x1F\r\n"
      "negative   =  -5\t# trailing\n"
      "positive = +7\n"
      "all_bits = 0xFFFFFFFFFFFFFFFF\n"
      "lowest = -9223372036854775808\n"
      "zero=0#\n"
      // Everything below is skipped.
      "  indented = 3\n"
      "\tinside_block = 3\n"
      "lt = neg | ge\n"
      "sum = 5 + 1\n"
      "compare == 4\n"
      "tuple = 4,\n"
      "listed = [1]\n"
      "# commented = 5\n"
      "no_digits = 0x\n"
      "too_big = 18446744073709551616\n"
      "too_small = -9223372036854775809\n"
      "floating = 1.5\n"
      "quoted = '1'\n"
      "suffixed = 5L\n"
      "9starts_with_digit = 1\n"
      "double_sign = --1\n"
      "call_script(1)\n"
      "= 5\n";
  const std::vector<Assignment> got = ReadAssignments(text);
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"call_script", 1}, {"hex_value", 31}, {"negative", -5}, {"positive", 7},
      {"all_bits", -1},   {"lowest", INT64_MIN}, {"zero", 0}};
  // Stops the test on a different count, since the loop indexes expected by the size of got.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, expected[i].first) << i;
    EXPECT_EQ(got[i].value, expected[i].second) << got[i].name;
  }
}

TEST(ReadOperationForms, WordsAfterTheFormsFirstName) {
  const std::string text =
      "party_set_name = 1669 # (party_set_name, <party_id>, <string_no>),\n"
      "game_key_is_down = 72 # fails if not down (key_is_down, <game_key_id>),\n"  // another operation's name
      "try_for_agents = 12 # (try_for_agents, <destination>, [<position_no>], [ <radius> ]),\n"
      "animate = 1860\t# (animate,<id>,position,<duration-in-1/100 (or so)>), #(not, <this>)\n"
      "map_free = 37 # (map_free),\n"
      // No form: no comment, no parentheses, no name first, not closed, not an assignment.
      "try_end = 3\n"
      "end_try = 3 # deprecated, use try_end instead\n"
      "backwards = 7 # Same but from (upper-bound - 1) down\n"
      "open_form = 8 # (open_form, <value>\n"
      "  indented = 9 # (indented, <value>),\n";
  const std::vector<OperationForm> got = ReadOperationForms(text);
  // The operation's name comes from the assignment, not from the form: game_key_is_down keeps its
  // own although its form says key_is_down. Angle and square brackets and the blanks around a word
  // are stripped, so [ <radius> ] gives radius. Parentheses inside a parameter are balanced, which
  // keeps "(or so)" whole, and the form ends at its own closing one, so the second form after
  // animate adds nothing. map_free is a form with no parameters, which differs from having no
  // form.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"party_set_name", {"party_id", "string_no"}},
      {"game_key_is_down", {"game_key_id"}},
      {"try_for_agents", {"destination", "position_no", "radius"}},
      {"animate", {"id", "position", "duration-in-1/100 (or so)"}},
      {"map_free", {}},
  };
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, expected[i].first);
    EXPECT_EQ(got[i].parameters, expected[i].second) << got[i].name;
  }
}

class ModuleSystemNamesTest : public codec_test::CodecTest {
 protected:
  // The header text is read twice, once for its assignments and once for the forms in its
  // comments. The context holds a plain pointer, so it has to be set again after names_ is
  // replaced: the assignment destroys the earlier object, and a conversion in between would use a
  // dangling pointer.
  void Install(const std::string& header, const std::string& constants, const std::string& headers = "") {
    names_ = std::make_unique<ModuleSystemNames>(ReadAssignments(header), ReadAssignments(constants),
                                                 ReadAssignments(headers), ReadOperationForms(header));
    context_.module_system = names_.get();
  }
  std::string ToModule(const std::string& text) { return ConvertTextToModuleCode(text, database_, context_); }
  std::string ToText(const std::string& text) { return ConvertModuleCodeToText(text, database_, context_); }

  // Owns the names that context_.module_system points at; they must outlive each conversion that
  // uses them.
  std::unique_ptr<ModuleSystemNames> names_;
};

// end_try stands before try_end on purpose: for opcode 3 our own name wins over the header's first
// one. For 2710, which we have no name for, the first definition is written and the alias is only
// read. moved_op ends up as 2712, which leaves 2711 without a name.
const char* const kHeader =
    "end_try = 3\n"
    "try_end = 3\n"
    "party_set_marshal = 1604 # renamed\n"
    "my_new_op = 2710\n"
    "my_new_alias = 2710\n"
    "my_key_clicked = 2713\n"
    "copy_position_renamed = 700\n"
    "troop_set_slot = 2800   # our name, another opcode\n"
    "moved_op = 2711\n"
    "moved_op = 2712\n"
    "neg = 0x80000000\n";

struct Case {
  const char* input;
  const char* expected;
};

TEST_F(ModuleSystemNamesTest, OperationsFromTheHeaderBothWays) {
  Install(kHeader, "slot_troop_spouse = 30\n");
  // Operand rules follow the opcode, not the name. Opcode 2800 is called troop_set_slot here but
  // keeps a plain 30, while 500 has lost that name and prints as a number, yet its 30 still
  // becomes slot_troop_spouse. 2147486358 is 2^31 + 2710, so the flag is taken off before the
  // header's name is looked up.
  const Case to_module[] = {
      {"2710 1 5", "(my_new_op, 5),\r\n"},                        // new opcode, first name
      {"1604 2 1 2", "(party_set_marshal, 1, 2),\r\n"},           // renamed
      {"4 0 3 0", "(try_begin),\r\n(try_end),\r\n"},              // ours among the header's names
      {"2147486358 1 5", "(neg|my_new_op, 5),\r\n"},               // under a flag
      {"2713 1 57", "(my_key_clicked, 57),\r\n"},                  // no naming rules for new opcodes
      {"700 2 1 2", "(copy_position_renamed, pos1, pos2),\r\n"},  // a renamed one keeps its rules
      {"2800 3 1 30 5", "(troop_set_slot, 1, 30, 5),\r\n"},        // the header's opcode
      {"500 3 1 30 5", "(500, 1, slot_troop_spouse, 5),\r\n"},     // ours would read back as 2800
      {"2711 0 2712 0", "(2711),\r\n(moved_op),\r\n"},             // the last definition counts
      {"31 2 1 2", "(eq, 1, 2),\r\n"},                             // untouched by the header
  };
  for (const Case& c : to_module) EXPECT_EQ(ToModule(c.input), c.expected) << c.input;
  // Reading accepts more names than writing uses: aliases, end_try and our own spelling all
  // resolve. Where the header and our table disagree, the header wins, so troop_set_slot reads as
  // 2800.
  const Case to_text[] = {
      {"(party_set_marshal, 1, 2),", "1604 2 1 2 "},
      {"(party_set_marshall, 1, 2),", "1604 2 1 2 "},  // our own name still reads
      {"(my_new_alias, 5),", "2710 1 5 "},
      {"(neg|my_new_op, 5),", "2147486358 1 5 "},
      {"(troop_set_slot, 1, 2, 3),", "2800 3 1 2 3 "},
      {"(end_try),", "3 0 "},
  };
  for (const Case& c : to_text) EXPECT_EQ(ToText(c.input), c.expected) << c.input;
}

// Only names the user's folder defines: its own first, then ours where one of
// its headers gives them the same value.
TEST_F(ModuleSystemNamesTest, ConstantsFromTheUserFirst) {
  // The second text stands for module_constants.py and the third for the other headers. Where both
  // define a name, the constants count: slot_troop_occupation is 1002 although a header says 2.
  // slot_lord_twice keeps its last value, 42.
  Install("x = 1\n",
          "slot_troop_my_spouse = 30\n"
          "slot_lord_twice = 41\n"
          "slot_lord_twice = 42\n"
          "slot_town_mine = 0x10\n"
          "slot_troop_occupation = 1002  # ours is 2\n"
          "not_a_slot = 5\n",
          "slot_troop_met = 5\n"
          "slot_troop_renown = 8  # ours is 7\n"
          "slot_troop_occupation = 2\n");
  // The operation decides which slot names fit: 30 is slot_troop_my_spouse for a troop but stays
  // 30 for a party. For 5 the constant not_a_slot has the right value too, but it is no slot name,
  // so slot_troop_met is written.
  const Case to_module[] = {
      {"500 3 1 30 5", "(troop_set_slot, 1, slot_troop_my_spouse, 5),\r\n"},
      {"500 3 1 42 5", "(troop_set_slot, 1, slot_lord_twice, 5),\r\n"},
      {"501 3 1 16 5", "(party_set_slot, 1, slot_town_mine, 5),\r\n"},
      {"500 3 1 1002 5", "(troop_set_slot, 1, slot_troop_occupation, 5),\r\n"},
      {"500 3 1 2 5", "(troop_set_slot, 1, 2, 5),\r\n"},                  // ours means 1002 there
      {"500 3 1 5 5", "(troop_set_slot, 1, slot_troop_met, 5),\r\n"},     // ours, in a header
      {"500 3 1 7 5", "(troop_set_slot, 1, 7, 5),\r\n"},                  // ours, another value there
      {"501 3 1 30 5", "(party_set_slot, 1, 30, 5),\r\n"},                // ours, not defined there
      {"500 3 1 41 5", "(troop_set_slot, 1, 41, 5),\r\n"},                // the user's, redefined
  };
  for (const Case& c : to_module) EXPECT_EQ(ToModule(c.input), c.expected) << c.input;
  // Reading has no such limit: not_a_slot gives 5 in an assign.
  const Case to_text[] = {
      {"(troop_set_slot, 1, slot_troop_my_spouse, 5),", "500 3 1 30 5 "},
      {"(troop_set_slot, 1, slot_lord_twice, 5),", "500 3 1 42 5 "},
      {"(troop_set_slot, 1, slot_troop_occupation, 5),", "500 3 1 1002 5 "},
      {"(troop_set_slot, 1, slot_troop_met, 5),", "500 3 1 5 5 "},
      {"(assign, not_a_slot, 1),", "2133 2 5 1 "},
  };
  for (const Case& c : to_text) EXPECT_EQ(ToText(c.input), c.expected) << c.input;
}

TEST_F(ModuleSystemNamesTest, RemovingTheNamesRestoresTheTables) {
  // One operation for each kind of name: an opcode that only the header knows, one that it renames
  // and a slot constant.
  const std::string block = "2710 1 5 1604 2 1 2 500 3 1 30 5";
  const std::string plain = ToModule(block);
  Install(kHeader, "slot_troop_my_spouse = 30\n");
  EXPECT_NE(ToModule(block), plain);
  // The same context has already converted with the names installed, so this also shows that no
  // name cached from them is written once the pointer is cleared.
  context_.module_system = nullptr;
  EXPECT_EQ(ToModule(block), plain);
  EXPECT_EQ(plain, "(2710, 5),\r\n(party_set_marshall, 1, 2),\r\n(troop_set_slot, 1, slot_troop_spouse, 5),\r\n");
  // A second set of names replaces the first, caches included.
  Install("other_op = 2710\n", "slot_troop_other = 30\n");
  // This header says nothing about 1604, so our spelling party_set_marshall comes back instead of
  // the first header's.
  EXPECT_EQ(ToModule(block), "(other_op, 5),\r\n(party_set_marshall, 1, 2),\r\n(troop_set_slot, 1, slot_troop_other, 5),\r\n");
}

TEST_F(ModuleSystemNamesTest, OperandsNamedByTheHeadersForms) {
  // Parameter words choose the kind of name: string_no an s register, position_no a pos register,
  // key_id a key, game_key a gk_ name and skill_no a skill. The words value and string choose
  // none. The headers then have to define that very name with the operand's value.
  Install("neg = 0x80000000\n"
          "ge = 30\n"
          "party_set_name = 1669 # (party_set_name, <party_id>, <string_no>),\n"
          "cur_tableau_add_mesh = 1996 # (cur_tableau_add_mesh, <mesh_id>, <position_no>, <value>, <value>),\n"
          "copy_position = 700 # (copy_position, <value>, <value>),\n"
          "my_key_op = 2710 # (my_key_op, <key_id>, [<game_key>], <skill_no>, <string>),\n"
          "old_name = 2711 # (old_name, <string_no>),\n"
          "old_name = 2712\n",
          "sample_constant = 1\n",
          "s5 = 5\ns6 = 7\npos2 = 2\npos3 = 3\npos64 = 64\nkey_a = 0x1e\ngk_jump = 5\nskl_trade = 0\n");
  // With s5 = 5 defined, the 5 under string_no becomes s5, but the last 5 of my_key_op, under
  // string, stays a number. The 3s of cur_tableau_add_mesh stay as well although pos3 exists,
  // since their word is value. 72057594037927941 is 2^56 + 5, a tagged register, so it prints as
  // reg5 and not as s5. For copy_position our own rule applies, which writes pos4 although no
  // header defines it.
  const Case cases[] = {
      {"1669 2 1 5", "(party_set_name, 1, s5),\r\n"},
      {"1669 2 1 6", "(party_set_name, 1, 6),\r\n"},  // s6 is defined with another value
      {"1669 2 1 4", "(party_set_name, 1, 4),\r\n"},  // s4 is not defined
      {"1669 2 1 -5", "(party_set_name, 1, -5),\r\n"},
      {"1669 2 1 72057594037927941", "(party_set_name, 1, reg5),\r\n"},  // tagged operands stay
      {"2147485317 2 1 5", "(neg|party_set_name, 1, s5),\r\n"},
      {"1996 4 1 2 3 3", "(cur_tableau_add_mesh, 1, pos2, 3, 3),\r\n"},
      {"1996 4 1 64 3 3", "(cur_tableau_add_mesh, 1, 64, 3, 3),\r\n"},  // pos64 is not a name we read back
      {"700 2 3 4", "(copy_position, pos3, pos4),\r\n"},  // our rule decides where it names the operand
      {"2710 4 30 5 0 5", "(my_key_op, key_a, gk_jump, skl_trade, 5),\r\n"},
      {"2710 4 31 6 1 5", "(my_key_op, 31, 6, 1, 5),\r\n"},  // names the folder lacks
      {"2711 1 5", "(2711, 5),\r\n"},  // the form's name was assigned again
  };
  for (const Case& c : cases) EXPECT_EQ(ToModule(c.input), c.expected) << c.input;
  // The written names read back to the numbers they came from, also with several statements on one
  // line.
  EXPECT_EQ(ToText("(party_set_name, 1, s5),(cur_tableau_add_mesh, 1, pos2, 3, 3),(my_key_op, key_a, gk_jump, skl_trade, 5),"),
            "1669 2 1 5 1996 4 1 2 3 3 2710 4 30 5 0 5 ");
}

TEST(ReadModuleSystemBuild, ProcessScriptsAndPlainTroopItems) {
  const struct {
    const char* what;
    const char* script_name;  // nullptr: none
    const char* script;
    // Decided by the script's name: process_troops.py or process_scripts.py sets it, while
    // compile_troops.py does not, even with the same content.
    bool process_scripts;
    // Set when process_troops.py writes each item as "%d 0 ", whatever its quotes and blanks. The
    // pairs case holds that write too, but its "%d %d " branch gives an item a second value, so
    // the flag stays off. The same write in another script does not count.
    bool troop_items_only;
  } cases[] = {
      {"one compiler", nullptr, "", false, false},
      {"plain items", "process_troops.py", "for item in inventory:\n  file.write(\"%d 0 \" % item)\n", true, true},
      {"plain items, no blanks", "process_troops.py", "  file.write('%d 0 '%(entry))\n", true, true},
      {"pairs", "process_troops.py",
       "for item in inventory:\n  if type(item) == list: file.write(\"%d %d \" % (item[0], item[1] << 24))\n"
       "  else: file.write(\"%d 0 \" % item)\n",
       true, false},
      {"no troops script", "process_scripts.py", "file.write(\"%d 0 \" % item)\n", true, false},
      {"compiler named otherwise", "compile_troops.py", "file.write(\"%d 0 \" % item)\n", false, false},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.Write("header_operations.py", "a = 1\n");
    if (c.script_name) dir.Write(c.script_name, c.script);
    const ModuleSystemBuild build = ReadModuleSystemBuild(dir.path());
    EXPECT_EQ(build.process_scripts, c.process_scripts) << c.what;
    EXPECT_EQ(build.troop_items_only, c.troop_items_only) << c.what;
  }
  const ModuleSystemBuild tree =
      ReadModuleSystemBuild(std::filesystem::path(ZCE_SOURCE_DIR) / "tests" / "module_systems" / "process_build");
  EXPECT_TRUE(tree.process_scripts && tree.troop_items_only);
}

TEST(LoadModuleSystemNames, ReadsTheFolderFiles) {
  test::TempDir dir;
  dir.Write("header_operations.py", "my_op = 2710\r\n");
  dir.Write("module_constants.py", "slot_troop_x = 7\r\n");
  dir.Write("header_troops.py", "slot_troop_met = 5\r\n");
  dir.Write("module_troops.py", "slot_troop_state = 3\r\n");  // not a header
  auto loaded = LoadModuleSystemNames(dir.path());
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ModuleSystemNames>>(loaded));
  const ModuleSystemNames& names = *std::get<std::unique_ptr<ModuleSystemNames>>(loaded);
  // OperationName returns a pointer that is null for an opcode without a name, so this has to stop
  // the test before the next line dereferences it.
  ASSERT_NE(names.OperationName(2710), nullptr);
  EXPECT_EQ(*names.OperationName(2710), "my_op");
  EXPECT_EQ(names.ConstantValue("slot_troop_x"), 7);
  std::vector<std::string> rows;
  for (const ConstRow& row : names.ConstantSearchRows()) rows.push_back(row.name);
  // The rows list module_constants.py first and then the headers. my_op is missing because
  // operations are no constants, and slot_troop_state because its file is not a header.
  EXPECT_EQ(rows, (std::vector<std::string>{"slot_troop_x", "slot_troop_met"}));

  // A folder under a header's name cannot be read as a file. One such header fails the whole load,
  // although the two required files are fine; it is not skipped.
  std::filesystem::create_directory(dir.path() / "header_broken.py");
  auto broken = LoadModuleSystemNames(dir.path());
  ASSERT_TRUE(std::holds_alternative<ModuleSystemFailure>(broken));
  EXPECT_EQ(std::get<ModuleSystemFailure>(broken).Describe(),
            (dir.path() / "header_broken.py").string() + ": could not be opened: Is a directory");
}

TEST(LoadModuleSystemNames, BadFoldersNameTheFileAndReason) {
  struct BadCase {
    const char* what;
    const char* header;  // nullptr: no file; "/": a folder in its place
    const char* constants;
    const char* file;
    const char* reason;
  } cases[] = {
      {"no header", nullptr, "a = 1\n", "header_operations.py", "is missing"},
      {"no constants", "a = 1\n", nullptr, "module_constants.py", "is missing"},
      {"header without assignments", "lt = neg | ge\n# a = 1\n", "a = 1\n", "header_operations.py",
       "holds no `name = integer` assignment"},
      {"empty constants", "a = 1\n", "", "module_constants.py", "holds no `name = integer` assignment"},
      {"unreadable header", "/", "a = 1\n", "header_operations.py", "could not be opened: Is a directory"},
  };
  for (const BadCase& c : cases) {
    test::TempDir dir;
    // Null writes nothing, while an empty string writes an empty file, so a missing file and one
    // without assignments stay separate cases with their own reasons.
    auto put = [&](const char* name, const char* content) {
      if (!content) return;
      if (std::string_view(content) == "/") {
        std::filesystem::create_directory(dir.path() / name);
      } else {
        dir.Write(name, content);
      }
    };
    put("header_operations.py", c.header);
    put("module_constants.py", c.constants);
    auto loaded = LoadModuleSystemNames(dir.path());
    ASSERT_TRUE(std::holds_alternative<ModuleSystemFailure>(loaded)) << c.what;
    const ModuleSystemFailure& failure = std::get<ModuleSystemFailure>(loaded);
    EXPECT_EQ(failure.file, (dir.path() / c.file).string()) << c.what;
    EXPECT_EQ(failure.reason, c.reason) << c.what;
  }
  // When the folder itself is the problem, the failure names the folder and not one of the files
  // expected in it.
  auto missing = LoadModuleSystemNames("/no/such/folder");
  ASSERT_TRUE(std::holds_alternative<ModuleSystemFailure>(missing));
  EXPECT_EQ(std::get<ModuleSystemFailure>(missing).Describe(), "/no/such/folder: is not a folder");
}

}  // namespace
}  // namespace zce
