#include <gtest/gtest.h>

#include <string_view>

#include <filesystem>

#include "tests/support/module_fixture.h"
#include "model/written_files.h"
#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

fs::path CheckOutputsTool() { return fs::path(ZCE_SOURCE_DIR) / ".." / "shared" / "tools" / "check_outputs.py"; }

// Runs the shape checker; returns its last line.
std::string CheckOutputs(const fs::path& folder, const std::string& names) {
  test::TempDir scratch;
  fs::path log = scratch.path() / "log.txt";
  // The paths are quoted but the names are not, so the shell splits a space-separated list into
  // one argument per file and an empty list adds no argument. Standard error is redirected after
  // standard output so that both land in the log.
  std::string command = "python3 " + ShellQuote(CheckOutputsTool().string()) + " " + ShellQuote(folder.string()) +
                        " " + names + " > " + ShellQuote(log.string()) + " 2>&1";
  int rc = std::system(command.c_str());
  std::string text = test::ReadFile(log);
  // A non-fatal failure, because the fatal gtest macros cannot be used in a function that returns
  // a value. The caller's comparison still runs afterwards.
  if (rc != 0) ADD_FAILURE() << text;
  // Searching from the end finds the last summary. If no newline follows it, the length passed to
  // substr is huge and is cut at the end of the text. Without a summary the whole log is returned,
  // so the caller's mismatch message shows what happened.
  size_t last = text.rfind("outputs:");
  return last == std::string::npos ? text : text.substr(last, text.find('\n', last) - last);
}

// One acceptance run. The text files go to the command and the Python files to the checker, both
// as space-separated lists, and count is the number of files the checker must report. Two empty
// lists mean every module file.
struct Batch {
  const char* name;
  const char* text_files;
  const char* python_files;
  int count;
};

// gtest finds this by argument-dependent lookup and prints the batch name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const Batch& batch, std::ostream* os) { *os << batch.name; }

class DecompileAcceptance : public ::testing::TestWithParam<Batch> {};

TEST_P(DecompileAcceptance, RealModuleFilesAreWellFormed) {
  const Batch& batch = GetParam();
  if (!fs::exists(test::RealModule())) GTEST_SKIP() << "real module not found at " << test::RealModule();
  if (!fs::exists(CheckOutputsTool())) GTEST_SKIP() << "shape checker not found at " << CheckOutputsTool();
#ifdef _WIN32
  GTEST_SKIP() << "the shape checker needs python3: it runs in the Linux passes";
#endif
  test::TempDir out;
  test::RunResult r = RunZce("decompile " + ShellQuote(test::RealModule().string()) + " " + batch.text_files +
                             " -o " + ShellQuote(out.path().string()));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // For the code batch this gives "outputs: 7/7 files well-formed". Both numbers are fixed, so a
  // run in which the checker saw fewer files fails just as a malformed file does.
  std::string expected = "outputs: " + std::to_string(batch.count) + "/" + std::to_string(batch.count) +
                         " files well-formed";
  EXPECT_EQ(CheckOutputs(out.path(), batch.python_files), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, DecompileAcceptance,
    ::testing::Values(
        Batch{"code",
              "scripts.txt simple_triggers.txt triggers.txt mission_templates.txt conversation.txt menus.txt "
              "presentations.txt",
              "module_scripts.py module_simple_triggers.py module_triggers.py module_mission_templates.py "
              "module_dialogs.py module_game_menus.py module_presentations.py",
              7},
        Batch{"entities",
              "item_kinds1.txt troops.txt factions.txt parties.txt party_templates.txt quests.txt strings.txt "
              "info_pages.txt skills.txt",
              "module_items.py module_troops.py module_factions.py module_parties.py module_party_templates.py "
              "module_quests.py module_strings.py module_info_pages.py module_skills.py",
              9},
        Batch{"assets",
              "scenes.txt scene_props.txt map_icons.txt meshes.txt particle_systems.txt tableau_materials.txt "
              "actions.txt sounds.txt music.txt skins.txt postfx.txt",
              "module_scenes.py module_scene_props.py module_map_icons.py module_meshes.py "
              "module_particle_systems.py module_tableau_materials.py module_animations.py module_sounds.py "
              "module_music.py module_skins.py module_postfx.py",
              11},
        Batch{"all", "", "", 27}),
    [](const ::testing::TestParamInfo<Batch>& info) { return std::string(info.param.name); });

// With neither file names nor -o, the output goes to source_res inside the module folder.
TEST(DecompileCli, AllWritesSourceResAndCopiesVariables) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  dir.Write("variables.txt", "player_gold\r\n");
  test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()));
  ASSERT_EQ(r.status, 0) << r.err;
  fs::path out = dir.path() / "source_res";
  EXPECT_EQ(r.out, "Done. Find the decoded source in the following folder:\r\n" + out.string() + "\n");
  EXPECT_EQ(test::ReadFile(out / "variables.txt"), "player_gold\r\n");
  int python_files = 0;
  // The comparison adds 0 or 1 per entry, so variables.txt, which is also in this folder, is not
  // counted.
  for (const auto& entry : fs::directory_iterator(out)) python_files += entry.path().extension() == ".py";
  EXPECT_EQ(python_files, 27 + 23);  // sources and ID files
  // One progress line for each of the 27 module files, so an additional warning would break the
  // count.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 27);
  EXPECT_NE(r.err.find("actions.txt: done"), std::string::npos);
}

// A module lacking the items the mission templates preamble names, with
// tracks whose file names are no identifiers, gives Python files.
TEST(DecompileCli, FixtureModuleGivesWellFormedPython) {
  if (!fs::exists(CheckOutputsTool())) GTEST_SKIP() << "shape checker not found at " << CheckOutputsTool();
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  // The leading 3 is the number of tracks. Each id is the file name without its last extension, in
  // lower case, with dots and hyphens turned into underscores. The first two tracks both come to
  // mano_a_mano, so the second gets the suffix _2, while the file name field keeps its original
  // spelling.
  dir.Write("music.txt", "3\r\nMano-a-Mano.ogg 0 0\r\nmano_a_mano.ogg 0 0\r\nx.y-z.mp3 0 0\r\n");
  dir.Write("mission_templates.txt", "missionsfile version 1\r\n 1\r\nmst_m m 0  -1\r\nM \r\n\r\n0\r\n0\r\n");
  test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()));
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path out = dir.path() / "source_res";
#ifndef _WIN32  // the shape checker needs python3
  // Without names the checker reports the 27 sources; the ID files written next to them are not
  // part of this figure.
  EXPECT_EQ(CheckOutputs(out, ""), "outputs: 27/27 files well-formed");
#endif
  const std::string music = test::ReadFile(out / "module_music.py");
  EXPECT_NE(music.find("(\"mano_a_mano\", \"Mano-a-Mano.ogg\", 0, 0),\r\n(\"mano_a_mano_2\", \"mano_a_mano.ogg\", 0, 0),\r\n"
                       "(\"x_y_z\", \"x.y-z.mp3\", 0, 0),"),
            std::string::npos)
      << music;
  // The line breaks on both sides pin the whole line: the list is still defined, but empty, and
  // names no item that the module lacks.
  EXPECT_NE(test::ReadFile(out / "module_mission_templates.py").find("\r\npilgrim_disguise = []\r\n"),
            std::string::npos);
}

TEST(DecompileCli, WriterFailureKeepsTheOldFileAndSkipsVariables) {
  // conversation.txt is not needed by the load, only by its writer.
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  fs::remove(dir.path() / "conversation.txt");
  // Planted before the run, so that a writer which truncated or replaced its target before failing
  // would be noticed.
  dir.Write("source_res/module_dialogs.py", "# the author's own dialogs\r\n");
  test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()));
  EXPECT_EQ(r.status, 1);
  fs::path out = dir.path() / "source_res";
  // On failure the closing message with the folder goes to standard error, and standard output
  // stays empty.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("conversation.txt: failed"), std::string::npos);
  EXPECT_NE(r.err.find("Failed. Find the decoded source in the following folder:\r\n" + out.string() + "\n"),
            std::string::npos);
  // One writer out of 27 fails, which leaves 26. The summary repeats the reason in brackets after
  // the file name.
  EXPECT_NE(r.err.find("\n26 of 27 files written; failed: conversation.txt (conversation.txt: could not be opened: "
                       "No such file or directory)\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(test::ReadFile(out / "module_dialogs.py"), "# the author's own dialogs\r\n");
  // One failed writer does not stop the others.
  EXPECT_TRUE(fs::exists(out / "module_scripts.py"));
  EXPECT_FALSE(fs::exists(out / "variables.txt"));
  // A leading dot marks a temporary file here; the record of written files is exempt by name.
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().filename() == kWrittenFilesRecord) continue;
    EXPECT_NE(entry.path().filename().string()[0], '.') << "temporary file left: " << entry.path();
  }
}

// Both cases spoil a file that the load itself needs, so the command must give up before it writes
// anything, unlike a writer failure, which still leaves the other files.
TEST(DecompileCli, FailedLoadTouchesNothing) {
  struct Case {
    const char* name;
    const char* file;
    const char* content;  // nullptr: removed
  } cases[] = {{"missing triggers", "triggers.txt", nullptr},
               {"wrong header word", "scripts.txt", "scriptz version 1\r\n0\r\n"}};
  for (const Case& c : cases) {
    test::TempDir dir;
    test::WriteEmptyModule(dir);
    fs::remove(dir.path() / c.file);
    if (c.content) dir.Write(c.file, c.content);
    dir.Write("source_res/module_scripts.py", "old");
    test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()));
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the name of the offending file.
    EXPECT_EQ(r.err.rfind(std::string(c.file) + ": ", 0), 0u) << c.name << ": " << r.err;
    EXPECT_TRUE(std::string_view(r.err).ends_with("\n读取失败!\n")) << c.name << ": " << r.err;
    EXPECT_EQ(test::ReadFile(dir.path() / "source_res/module_scripts.py"), "old") << c.name;
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path() / "source_res")) ++entries;
    // The planted file must be the only entry, which rules out temporary files and ID files as
    // well as sources.
    EXPECT_EQ(entries, 1) << c.name;
  }
}

TEST(DecompileCli, NamedFilesGoIntoTheModuleFolder) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()) + " scripts.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "scripts.txt: Done.\n");
  // The import line has 27 characters; the 28th is the carriage return, so the line ending is
  // checked too.
  EXPECT_EQ(test::ReadFile(dir.path() / "module_scripts.py").substr(0, 28), "from header_common import *\r");
  EXPECT_FALSE(fs::exists(dir.path() / "source_res"));

  // A name that is not a module file (the comparison is case-sensitive) is a
  // usage error that lists the accepted names; nothing is written.
  test::RunResult wrong = RunZce("decompile " + ShellQuote(dir.path().string()) + " troops.txt Scripts.txt");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find("Scripts.txt is not a module file; accepted names: actions.txt, conversation.txt, "),
            std::string::npos)
      << wrong.err;
  EXPECT_NE(wrong.err.find(", troops.txt\n"), std::string::npos) << wrong.err;
  // troops.txt is valid and comes first on the command line, yet it has no output: all names are
  // checked before any file is written.
  EXPECT_FALSE(fs::exists(dir.path() / "module_troops.py"));

  // A missing -o folder is created, parents too.
  test::RunResult deep = RunZce("decompile " + ShellQuote(dir.path().string()) + " troops.txt -o " +
                                ShellQuote((dir.path() / "out" / "deeper").string()));
  EXPECT_EQ(deep.status, 0) << deep.err;
  EXPECT_TRUE(fs::exists(dir.path() / "out" / "deeper" / "module_troops.py"));
}

// Text that is not UTF-8 is declared in the code page's Python name; a code
// page that Python lacks is named on standard error.
TEST(DecompileCli, CodingLineFromTheCodePage) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  // The byte E9 is an accented e in this code page, but followed by a carriage return it is not
  // valid UTF-8.
  dir.Write("strings.txt", "stringsfile version 1\r\n1\r\nstr_a caf\xE9\r\n");
  test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()) + " strings.txt --codepage WINDOWS-1252");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(test::ReadFile(dir.path() / "module_strings.py").starts_with("# -*- coding: WINDOWS-1252 -*-\r\n"));
#ifdef _WIN32
  const std::string no_codec = "CP20866";
#else
  const std::string no_codec = "ARMSCII-8";
#endif
  // This run overwrites the file of the previous one, so the check below also shows that the old
  // coding line is gone.
  r = RunZce("decompile " + ShellQuote(dir.path().string()) + " strings.txt --codepage " + no_codec);
  EXPECT_EQ(r.status, 0) << r.err;
  // Compared in full: the warning is the only line on standard error, and the status stays 0.
  EXPECT_EQ(r.err, "zce: module_strings.py: no coding line written: code page " + no_codec + " has no Python codec\n");
  EXPECT_TRUE(test::ReadFile(dir.path() / "module_strings.py").starts_with("strings = [\r\n"));
}

// Chinese strings stored as UTF-8 under a GBK setting are declared UTF-8, and
// GBK ones GBK: Python reads each file back to the same characters.
TEST(DecompileCli, CodingLineMakesPythonReadTheSameText) {
  if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  const std::string chinese_utf8 = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
  // The GBK bytes cannot pass for UTF-8: D6 would need a continuation byte from 80 to BF after it,
  // and D0 is not one.
  const std::pair<std::string, std::string> cases[] = {
      {chinese_utf8, "# -*- coding: utf-8 -*-\r\n"},
      {"\xD6\xD0\xCE\xC4", "# -*- coding: GBK -*-\r\n"},  // the same text in GBK
  };
  for (const auto& [text, coding] : cases) {
    test::TempDir dir;
    test::WriteEmptyModule(dir);
    // An underscore in strings.txt stands for a space, which is why the expected text ends in a
    // space and x.
    dir.Write("strings.txt", "stringsfile version 1\r\n1\r\nstr_a " + text + "_x\r\n");
    test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()) + " strings.txt --codepage GBK");
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path file = dir.path() / "module_strings.py";
    EXPECT_TRUE(test::ReadFile(file).starts_with(coding)) << coding;
    const fs::path expected = dir.Write("expected.txt", chinese_utf8 + " x");
    // The file is opened as bytes so that Python applies the coding line itself. Running it
    // defines the list strings, whose first entry holds the text in its second field. The
    // inequality is passed to sys.exit, so equal texts give 0 and different ones 1.
    const std::string check =
        "python3 -c \"import ast,sys; ast.parse(open(sys.argv[1],'rb').read()); g = {}; "
        "exec(compile(open(sys.argv[1],'rb').read(), sys.argv[1], 'exec'), g); "
        "sys.exit(g['strings'][0][1] != open(sys.argv[2], encoding='utf-8').read())\" " +
        ShellQuote(file.string()) + " " + ShellQuote(expected.string());
    EXPECT_EQ(std::system(check.c_str()), 0) << coding;
  }
}

// Bytes the declared codec has no character for, and an id holding a control
// byte: every generated file is one Python compiles.
TEST(DecompileCli, EveryFileCompilesInPython) {
  if (!test::PythonRuns()) GTEST_SKIP() << "python3 not found";
  struct Case {
    const char* code_page;
    const char* file;
    std::string from, to;
    const char* python_file;
    std::string expected;  // in the generated file
  };
  // Python's CP1252 has no character for 81, 8D, 8F, 90 and 9D, so they must appear as escapes;
  // the literal is split after \x81 because the following e would be read as another hex digit. In
  // GBK, 96 starts a two-byte character and would take the quote after it along, the closing one
  // included. In the third case the control byte and the dot become underscores and the capital is
  // lowered, and the list in another generated file must use that same id.
  const Case cases[] = {
      {"CP1252", "strings.txt", "str_yes Yes.", "str_yes Y\x81" "e\x8Ds\x8F\x90\x9D.", "module_strings.py",
       "(\"yes\", \"Y\\x81e\\x8ds\\x8f\\x90\\x9d.\")"},
      {"GBK", "strings.txt", "\"Halt!\"", "\"Halt!\x96\"\x96", "module_strings.py",
       "\"The guard says: \\\"Halt!\\x96\\\"\\x96\")"},
      {"CP1252", "item_kinds1.txt", "itm_short_sword", "itm_short\x13Sword.x", "module_mission_templates.py",
       "[itm_short_sword_x, itm_leather_cap]"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    for (const fs::path& file : test::SampleModuleFiles()) {
      std::string text = test::ReadFile(file);
      if (file.filename() == c.file) {
        const size_t at = text.find(c.from);
        // Stops the test if the sample no longer holds the text to be replaced, since the case
        // would otherwise run on an unchanged module.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
      }
      dir.Write(file.filename().string(), text);
    }
    const fs::path out = dir.path() / "out";
    test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()) + " -o " + ShellQuote(out.string()) +
                               " --codepage " + c.code_page);
    EXPECT_EQ(r.status, 0) << c.to << "\n" << r.err;
    EXPECT_NE(test::ReadFile(out / c.python_file).find(c.expected), std::string::npos) << c.to;
    // compile raises on the first bad file, which makes Python exit with a non-zero status.
    // Nothing is executed, so the imports in the files need not resolve.
    const std::string check =
        "cd " + ShellQuote(out.string()) +
        " && python3 -c \"import glob; [compile(open(f,'rb').read(), f, 'exec') for f in glob.glob('module_*.py')]\"";
    EXPECT_EQ(std::system(check.c_str()), 0) << c.to;
  }
}

}  // namespace
}  // namespace zce
