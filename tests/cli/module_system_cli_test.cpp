#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <map>
#include <regex>
#include <sstream>

#include "tests/support/module_fixture.h"
#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

// Begins with a space so that it can be appended to a command as it is; an empty string in its
// place means that no folder is given.
std::string ModuleSystemOption(const fs::path& folder) { return " --module-system " + ShellQuote(folder.string()); }

fs::path RealModuleSystem() { return fs::path(ZCE_SOURCE_DIR) / ".." / "shared" / "modsys" / "real_a"; }
fs::path RoundTripTool() { return test::RoundTripHarness(); }

// Converts the same three operations in both directions. In numbers an operation is its code, its
// operand count and its operands: 2710 1 5 is my_new_op with the operand 5. Code 500 is not in
// this folder's header and still prints as troop_set_slot, so the folder adds to the known
// operations and does not replace them.
TEST(ModuleSystemCli, ConversionsUseTheFolderNames) {
  test::TempDir modsys;
  modsys.Write("header_operations.py", "party_set_marshal = 1604\nmy_new_op = 2710 # (my_new_op, <value>),\n");
  modsys.Write("module_constants.py", "slot_troop_my_spouse = 30\n");
  test::RunResult to_module =
      RunZce("to-module" + ModuleSystemOption(modsys.path()), "2710 1 5 1604 2 1 2 500 3 1 30 5", true);
  EXPECT_EQ(to_module.status, 0) << to_module.err;
  EXPECT_EQ(to_module.out,
            "(my_new_op, 5),\r\n(party_set_marshal, 1, 2),\r\n(troop_set_slot, 1, slot_troop_my_spouse, 5),\r\n");
  // The result is on one line with a space after each number, the last one included, and must
  // equal the numbers the first half started from.
  test::RunResult to_text = RunZce("to-text" + ModuleSystemOption(modsys.path()),
                                   "(my_new_op, 5),(party_set_marshal, 1, 2),(troop_set_slot, 1, slot_troop_my_spouse, 5),", true);
  EXPECT_EQ(to_text.status, 0) << to_text.err;
  EXPECT_EQ(to_text.out, "2710 1 5 1604 2 1 2 500 3 1 30 5 ");
}

TEST(ModuleSystemCli, DecompileHelpTellsOfTheOption) {
  test::RunResult r = RunZce("decompile --help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--module-system DIR (to-module, to-text, decompile) makes the output compile against"),
            std::string::npos)
      << r.out;
}

TEST(ModuleSystemCli, BadFolderFailsBeforeAnythingIsWritten) {
  fs::path sample = fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module";
  test::TempDir modsys;
  modsys.Write("header_operations.py", "my_new_op = 2710\n");
  // Holds a comment and no assignment, which is the fault under test. The path is kept because the
  // message names the file.
  fs::path constants = modsys.Write("module_constants.py", "# nothing assigned here\n");
  test::TempDir out;
  // The last element is spelled as a std::string because the elements of a braced list in a
  // range-for must all have one type.
  for (const std::string& command :
       {"decompile " + ShellQuote(sample.string()) + " -o " + ShellQuote(out.path().string()),
        "decompile " + ShellQuote(sample.string()) + " scripts.txt -o " + ShellQuote(out.path().string()),
        std::string("to-module")}) {
    // Each command gets a convertible block on standard input, so the empty output shows that
    // to-module stopped at the folder and converted nothing.
    test::RunResult r = RunZce(command + ModuleSystemOption(modsys.path()), "2710 1 5", true);
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_EQ(r.out, "") << command;
    EXPECT_EQ(r.err, "zce: " + constants.string() + ": holds no `name = integer` assignment\n") << command;
  }
  EXPECT_TRUE(fs::is_empty(out.path()));
}

// Slot, key and attribute names print only where the user's folder defines
// them; the written file stays valid Python either way.
TEST(ModuleSystemCli, SlotNamesOnlyWhereTheFolderDefinesThem) {
  test::TempDir module;
  test::WriteEmptyModule(module);
  // One script with five operations. The number 30 stands once as a slot (operation 500) and once
  // as a key (operation 70), and 0 once as a slot and once as an attribute, so a name has to be
  // chosen by operation and operand, not by value alone.
  module.Write("scripts.txt",
               "scriptsfile version 1\r\n1\r\nslots -1\r\n 5 500 3 1 30 5 501 3 1 0 5 2710 1 5 70 1 30 1520 3 1 0 2 \r\n");
  test::TempDir own;
  own.Write("header_operations.py", "my_new_op = 2710\n");
  // Gives slot 30 a name other than the built-in slot_troop_spouse, so the output shows which
  // table was used.
  own.Write("module_constants.py", "slot_troop_mine = 30\n");
  own.Write("header_parties.py", "slot_party_type = 0\n");
  // The value 0x1e is 30, the operand of key_is_down in the script. No file here defines
  // ca_strength, so that attribute is expected as 0.
  own.Write("header_triggers.py", "key_a = 0x1e\n");
  // A usable folder, since both files hold an assignment, but it defines no slot, key or
  // attribute; those operands must all print as numbers.
  test::TempDir none;
  none.Write("header_operations.py", "my_new_op = 2710\n");
  none.Write("module_constants.py", "other_constant = 1\n");
  // The rows run from no folder, where built-in names print and 2710 stays a number, through a
  // folder with some names, to one with the new operation's name alone.
  struct SlotCase {
    std::string option;
    const char* operations;
  } cases[] = {
      {"",
       "    (troop_set_slot, 1, slot_troop_spouse, 5),\r\n    (party_set_slot, 1, slot_party_type, 5),\r\n"
       "    (2710, 5),\r\n    (key_is_down, key_a),\r\n    (troop_raise_attribute, 1, ca_strength, 2),\r\n"},
      {ModuleSystemOption(own.path()),
       "    (troop_set_slot, 1, slot_troop_mine, 5),\r\n    (party_set_slot, 1, slot_party_type, 5),\r\n"
       "    (my_new_op, 5),\r\n    (key_is_down, key_a),\r\n    (troop_raise_attribute, 1, 0, 2),\r\n"},
      {ModuleSystemOption(none.path()),
       "    (troop_set_slot, 1, 30, 5),\r\n    (party_set_slot, 1, 0, 5),\r\n    (my_new_op, 5),\r\n"
       "    (key_is_down, 30),\r\n    (troop_raise_attribute, 1, 0, 2),\r\n"},
  };
  for (const SlotCase& c : cases) {
    test::TempDir out;
    test::RunResult r = RunZce("decompile " + ShellQuote(module.path().string()) + " scripts.txt -o " +
                               ShellQuote(out.path().string()) + c.option);
    ASSERT_EQ(r.status, 0) << c.option << r.out << r.err;
    const fs::path written = out.path() / "module_scripts.py";
    EXPECT_NE(test::ReadFile(written).find(c.operations), std::string::npos) << c.option << test::ReadFile(written);
    // Parsing checks the syntax without running the imports, so the header files need not be
    // beside the written source.
    const std::string parse = "python3 -c \"import ast,sys; ast.parse(open(sys.argv[1],'rb').read())\" " +
                              ShellQuote(written.string());
    if (test::PythonRuns()) {
      EXPECT_EQ(std::system(parse.c_str()), 0) << c.option;
    }
  }
}

// The writers' flag and constant names print only where the user's folder
// defines them with our value; the other bits stay numbers, so every file
// parses and names nothing the folder lacks.
TEST(ModuleSystemCli, FlagNamesOnlyWhereTheFolderDefinesThem) {
  if (!test::PythonRuns()) GTEST_SKIP() << "python3 not found";
  const fs::path sample = fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module";
  test::TempDir modsys;
  modsys.Write("header_operations.py", "try_end = 3\n");
  modsys.Write("module_constants.py", "itp_type_goods = 11\n");
  // tf_male is 0 and adds no bit, yet it is expected in the output below as a name of its own.
  modsys.Write("header_troops.py", "tf_male = 0\ntf_hero = 0x00000010\ntf_unmoveable_in_party_window = 0x10000000\n");
  // itp_merchandise is given 0x20000 on purpose. The bit in the sample item is 65536, which is
  // 0x10000, so the name must not be used for it and the number stays.
  modsys.Write("header_items.py", "itp_primary = 0x0000000000400000\nitp_merchandise = 0x20000\n");
  // The names the checker lets pass. itp_merchandise is left out although the folder defines it,
  // so printing it anywhere is reported.
  const std::string defined = "tf_male,tf_hero,tf_unmoveable_in_party_window,itp_type_goods,itp_primary";
  // Looks at the lists assigned at the top level of each module file and collects names that begin
  // with a known flag or constant prefix. Functions being called, names the file assigns itself
  // and the names passed in are not counted. It exits with 1 when a name is left over.
  const fs::path checker = modsys.Write(
      "check_names.py",
      "import ast, pathlib, sys\n"
      "out = pathlib.Path(sys.argv[1])\n"
      "defined = set(sys.argv[2].split(\",\"))\n"
      "prefixes = (\"tf_\", \"itp_\", \"imodbit_\", \"pf_\", \"courage_\", \"aggressiveness_\", \"ai_bhvr_\", \"acf_\", \"amf_\", \"arf_\",\n"
      "            \"sf_\", \"mtef_\", \"af_\", \"sokf_\", \"psf_\", \"mtf_\", \"qf_\", \"ff_\", \"prsntf_\", \"mnf_\", \"skf_\", \"mcn_\",\n"
      "            \"ixmesh_\", \"render_order_plus_1\", \"voice_\")\n"
      "bad = []\n"
      "for path in sorted(out.glob(\"module_*.py\")):\n"
      "    tree = ast.parse(path.read_bytes())\n"
      "    own = {t.id for node in tree.body if isinstance(node, ast.Assign) for t in node.targets if isinstance(t, ast.Name)}\n"
      "    for node in tree.body:\n"
      "        if not (isinstance(node, ast.Assign) and isinstance(node.value, ast.List)):\n"
      "            continue\n"
      "        calls = {id(n.func) for n in ast.walk(node.value) if isinstance(n, ast.Call)}\n"
      "        for n in ast.walk(node.value):\n"
      "            if (isinstance(n, ast.Name) and id(n) not in calls and n.id.startswith(prefixes) and n.id not in own\n"
      "                    and n.id not in defined):\n"
      "                bad.append(path.name + \": \" + n.id)\n"
      "print(\"\\n\".join(sorted(set(bad))))\n"
      "sys.exit(1 if bad else 0)\n"
  );
  // Zero means that the script ran and found no stray name; a script that fails to run also gives
  // a value other than zero.
  const auto unknown_names = [&](const fs::path& out) {
    const std::string command = "python3 " + ShellQuote(checker.string()) + " " + ShellQuote(out.string()) + " " +
                                ShellQuote(defined) + " > /dev/null";
    return std::system(command.c_str());
  };
  test::TempDir built_in;
  test::TempDir narrowed;
  for (const auto& [out, option] : {std::pair{&built_in, std::string()}, {&narrowed, ModuleSystemOption(modsys.path())}}) {
    test::RunResult r = RunZce("decompile " + ShellQuote(sample.string()) + " -o " + ShellQuote(out->path().string()) + option);
    ASSERT_EQ(r.status, 0) << option << r.err;
  }
  EXPECT_NE(unknown_names(built_in.path()), 0);  // the check finds the names of our tables
  EXPECT_EQ(unknown_names(narrowed.path()), 0);
  const std::string troops = test::ReadFile(narrowed.path() / "module_troops.py");
  // Bits 0x10 and 0x10000000 are both defined in the folder, so no number remains in this flag
  // field.
  EXPECT_NE(troops.find("\"Player\", tf_male|tf_hero|tf_unmoveable_in_party_window, no_scene"), std::string::npos);
  const std::string items = test::ReadFile(narrowed.path() / "module_items.py");
  EXPECT_NE(items.find("[(\"iron\", 0)], itp_type_goods|65536, 0, 264"), std::string::npos);  // merchandise differs
}

// With the module's own module system, no operation of the real module prints
// as a bare number.
TEST(ModuleSystemCliAcceptance, RealModuleHasNoNumberedOperations) {
  const fs::path modsys = RealModuleSystem();
  if (!fs::exists(test::RealModule())) GTEST_SKIP() << "real module not found at " << test::RealModule();
  if (!fs::exists(modsys)) GTEST_SKIP() << "module-system folder not found at " << modsys;
  test::TempDir out;
  test::RunResult r = RunZce("decompile " + ShellQuote(test::RealModule().string()) + " -o " +
                             ShellQuote(out.path().string()) + ModuleSystemOption(modsys));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Operations stand on lines of their own, indented inside their blocks.
  const std::regex numbered(R"(^\s+\((neg\||this_or_next\|)*[0-9]+,)");
  // Matches a line that starts with a named operation, such as (assign, or (try_end), and serves
  // to count them.
  const std::regex operation(R"(^\s+\([a-z_|]+[,)])");
  for (const char* name : {"module_scripts.py", "module_simple_triggers.py", "module_triggers.py",
                           "module_mission_templates.py", "module_dialogs.py", "module_game_menus.py",
                           "module_presentations.py"}) {
    std::istringstream lines(test::ReadFile(out.path() / name));
    int operations = 0;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_FALSE(std::regex_search(line, numbered)) << name << ": " << line;
      operations += std::regex_search(line, operation);
    }
    // Without this count a file with no operations, or with a changed layout, would pass the check
    // above without testing anything.
    EXPECT_GT(operations, 0) << name;
  }
  // Register operands that only the header's forms name.
  const auto has_line = [&](const char* name, const std::regex& pattern) {
    // Reads the file afresh on each call, so every search begins at the first line.
    std::istringstream lines(test::ReadFile(out.path() / name));
    for (std::string line; std::getline(lines, line);) {
      if (std::regex_search(line, pattern)) return true;
    }
    return false;
  };
  EXPECT_TRUE(has_line("module_tableau_materials.py", std::regex(R"(\(cur_tableau_add_mesh, [^,]+, pos[0-9]+, )")));
  EXPECT_TRUE(has_line("module_scripts.py", std::regex(R"(\(str_store_string_reg, s[0-9]+, s[0-9]+\))")));
}

// The status of each text file in a round-trip report ("MATCH", "DIFF", ...).
std::map<std::string, std::string> RoundTrip(const std::string& option, const std::string& harness_option) {
  test::TempDir out;
  test::RunResult r = RunZce("decompile " + ShellQuote(test::RealModule().string()) + " -o " +
                             ShellQuote(out.path().string()) + option);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Each call has a work folder of its own, which lets two round trips run at the same time.
  test::TempDir scratch;
  // RoundTripReport is handed this to fill in; it starts at -1 so that a value left unset fails
  // the check.
  int status = -1;
  const std::string report = test::RoundTripReport(RealModuleSystem(), out.path(), test::RealModule(),
                                                   scratch.path() / "work", status, harness_option);
  EXPECT_EQ(status, 0) << report;
  std::map<std::string, std::string> statuses;
  std::istringstream lines(report);
  // Picks the table rows out of the report: a text file name, a status in capitals, then the dec
  // column. Other lines are ignored.
  const std::regex row(R"(^([a-z0-9_]+\.txt) +([A-Z]+) +dec )");
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    // The match points into line, which the next getline overwrites, so both parts are stored as
    // strings here.
    if (std::regex_search(line, match, row)) statuses[match[1]] = match[2];
  }
  // Guards against a report whose rows no longer fit the pattern, which would give an empty map
  // and leave the caller nothing to compare.
  EXPECT_EQ(statuses.size(), 27u) << test::ReadFile(report);
  return statuses;
}

// With the module's own module system, the round trip needs no operation
// aliases, and every file that matched with them still matches.
TEST(ModuleSystemCliAcceptance, RoundTripWithoutAliases) {
  if (!fs::exists(test::RealModule())) GTEST_SKIP() << "real module not found at " << test::RealModule();
  if (!fs::exists(RealModuleSystem())) GTEST_SKIP() << "module-system folder not found at " << RealModuleSystem();
  if (!fs::exists(RoundTripTool())) GTEST_SKIP() << "round-trip harness not found at " << RoundTripTool();
  if (!test::PythonRuns()) GTEST_SKIP() << "round trip skipped: python3 not found";
  // The two runs are independent; side by side they take half the time.
  auto aliased_run = std::async(std::launch::async, RoundTrip, std::string(), std::string());
  const std::map<std::string, std::string> own = RoundTrip(ModuleSystemOption(RealModuleSystem()), " --no-alias");
  const std::map<std::string, std::string> aliased = aliased_run.get();
  for (const auto& [file, status] : aliased) {
    if (status == "MATCH") {
      // at() throws if the run without aliases did not report the file, so a missing row fails the
      // test too.
      EXPECT_EQ(own.at(file), "MATCH") << file;
    }
  }
  EXPECT_GE(std::count_if(own.begin(), own.end(), [](const auto& entry) { return entry.second == "MATCH"; }),
            std::count_if(aliased.begin(), aliased.end(), [](const auto& entry) { return entry.second == "MATCH"; }));
}

}  // namespace
}  // namespace zce
