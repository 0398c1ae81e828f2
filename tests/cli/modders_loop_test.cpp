// Decompiling into a module-system folder, editing, decompiling again: the
// ID files a build needs are there, the folder's names are used, and no edit
// is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

// The copies land side by side under their bare file names. copy_file throws when the target
// exists, so dir must not hold these files yet.
void CopySampleTo(const fs::path& dir) {
  fs::create_directories(dir);
  for (const fs::path& file : test::SampleModuleFiles()) fs::copy_file(file, dir / file.filename());
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ModdersLoop, AnEditIsKeptAsBakAndNeverTwice) {
  test::TempDir dir;
  const fs::path out = dir.path() / "out";
  const std::string all = "decompile " + ShellQuote(test::SampleModule().string()) + " -o " + ShellQuote(out.string());
  const std::string one = "decompile " + ShellQuote(test::SampleModule().string()) + " scripts.txt -o " +
                          ShellQuote(out.string());
  ASSERT_EQ(RunZce(all).status, 0);
  // This first output is the reference: each later run must restore exactly these bytes.
  const std::string generated = test::ReadFile(out / "module_scripts.py");
  const std::string edited = generated + "\r\n# my edit\r\n";
  const std::string note =
      "module_scripts.py: changed since it was written; the old file is kept as module_scripts.py.bak\n";
  // The second round starts with the backup of the first already in the folder, so an existing
  // .bak must not stop the command.
  for (const std::string& command : {all, one}) {
    // The temporary stream is closed at the end of this statement, so the edit is on disk before
    // the command runs. Binary mode keeps the \r\n line ends as they are.
    std::ofstream(out / "module_scripts.py", std::ios::binary | std::ios::trunc) << edited;
    test::RunResult again = RunZce(command);
    EXPECT_EQ(again.status, 0) << command << again.err;
    EXPECT_TRUE(Has(again.err, note)) << command << again.err;
    EXPECT_EQ(test::ReadFile(out / "module_scripts.py.bak"), edited) << command;
    EXPECT_EQ(test::ReadFile(out / "module_scripts.py"), generated) << command;
    // No edit since: no line, and the backup stays as it is.
    test::RunResult third = RunZce(command);
    EXPECT_EQ(third.status, 0) << third.err;
    EXPECT_FALSE(Has(third.err, ".bak")) << command << third.err;
    EXPECT_EQ(test::ReadFile(out / "module_scripts.py.bak"), edited) << command;
  }
}

// A folder holding header_operations.py is a module system: written into, it
// gives the names; one without module_my_mod_set.py gets no import of it.
TEST(ModdersLoop, OutputFolderThatIsAModuleSystem) {
  const std::string import = "from module_my_mod_set import *\r\n";
  // Each row is a folder layout with the message and the import it must lead to. In the last row
  // the constants file is missing: the run still succeeds, says that the names are not used, and
  // writes the import although the folder has no module_my_mod_set.py.
  struct Case {
    const char* what;
    bool constants;       // module_constants.py present
    bool my_mod_set;      // module_my_mod_set.py present
    const char* err;      // a line on standard error
    bool import_written;  // in module_scripts.py
  } cases[] = {
      {"a module system", true, false, "zce: writing into the module system in ", false},
      {"one with module_my_mod_set.py", true, true, "zce: writing into the module system in ", true},
      {"one that cannot be read", false, false, "module_constants.py: is missing; its names are not used", true},
  };
  for (const Case& c : cases) {
    test::TempDir tree;
    tree.Write("header_operations.py", "display_message = 1106\n");
    if (c.constants) tree.Write("module_constants.py", "slot_troop_x = 30\n");
    if (c.my_mod_set) tree.Write("module_my_mod_set.py", "x = 1\n");
    test::RunResult r = RunZce("decompile " + ShellQuote(test::SampleModule().string()) + " -o " +
                               ShellQuote(tree.path().string()));
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_TRUE(Has(r.err, c.err)) << c.what << r.err;
    // The import must agree in all three sources, since each of them is a separate file that
    // Python would load by itself.
    for (const char* file : {"module_scripts.py", "module_mission_templates.py", "module_presentations.py"})
      EXPECT_EQ(Has(test::ReadFile(tree.path() / file), import), c.import_written) << c.what << " " << file;
    EXPECT_TRUE(fs::exists(tree.path() / "ID_troops.py")) << c.what;
  }
  // An explicit folder wins, and a plain output folder says nothing.
  test::TempDir other, out;
  other.Write("header_operations.py", "display_message = 1106\n");
  other.Write("module_constants.py", "slot_troop_x = 30\n");
  other.Write("module_my_mod_set.py", "x = 1\n");
  test::RunResult r = RunZce("decompile " + ShellQuote(test::SampleModule().string()) + " -o " +
                             ShellQuote(out.path().string()) + " --module-system " + ShellQuote(other.path().string()));
  EXPECT_EQ(r.status, 0) << r.err;
  // The message about writing into a module system must not appear here, because the output folder
  // holds no header_operations.py; the names come from the folder given by option.
  EXPECT_FALSE(Has(r.err, "zce:")) << r.err;
  EXPECT_TRUE(Has(test::ReadFile(out.path() / "module_scripts.py"), import));
}

// ID lines spell an id as a bare reference does; a name given twice keeps its
// first record.
TEST(ModdersLoop, IdFilesNameEachRecordOnce) {
  test::TempDir dir;
  const fs::path module = dir.path() / "module";
  CopySampleTo(module);
  // Replaces just strings.txt in the copy. Records 0 and 2 share a name, so the ID file gives
  // str_no_string = 0 and drops the second, yet the repeated record still counts and str_last
  // stays 3. In str_temp_=_Reg4 the equals sign becomes an underscore and the capital a small
  // letter, which gives str_temp___reg4.
  std::ofstream(module / "strings.txt", std::ios::binary | std::ios::trunc)
      << "stringsfile version 1\r\n4\r\nstr_no_string NO_STRING!\r\nstr_temp_=_Reg4 x\r\nstr_no_string again\r\n"
         "str_last y\r\n";
  test::RunResult r = RunZce("decompile " + ShellQuote(module.string()) + " -o " + ShellQuote((dir.path() / "out").string()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadFile(dir.path() / "out" / "ID_strings.py"),
            "str_no_string = 0\r\nstr_temp___reg4 = 1\r\nstr_last = 3\r\n");
}

// Lies beside the source folder, not in it, so a checkout may lack it; the test that uses it
// checks for compile.py first and skips.
fs::path SharedTree() { return fs::path(ZCE_SOURCE_DIR) / ".." / "shared" / "modsys" / "real_a"; }

// Splits on whitespace of any kind, so two texts that differ only in line ends or spacing compare
// equal.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::istringstream in(text);
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

// What a user does with no harness: a module system without this module's
// sources, decompile into it, one edit, point the build at a copy of the
// module, build twice.
TEST(ModdersLoop, RealModuleBuildsBackWithTheEdit) {
  const fs::path module = test::RealModule();
  if (!fs::exists(module / "scripts.txt") || !fs::exists(SharedTree() / "compile.py"))
    GTEST_SKIP() << "the modder's loop skipped: needs " << module << " and " << SharedTree();
  if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "the modder's loop skipped: no python3";
  test::TempDir dir;
  const fs::path tree = dir.path() / "tree", exported = dir.path() / "module";
  // Works on a copy, because the steps below delete and rewrite files in the tree.
  fs::copy(SharedTree(), tree, fs::copy_options::recursive);
  for (const fs::directory_entry& e : fs::directory_iterator(tree)) {
    const std::string name = e.path().filename().string();
    const bool module_source = name.starts_with("module_") && name.ends_with(".py") && name != "module_info.py" &&
                               name != "module_constants.py";
    if (module_source || name.starts_with("ID_")) fs::remove(e.path());
  }
  fs::create_directories(exported);
  for (const fs::directory_entry& e : fs::directory_iterator(module)) {
    if (e.path().extension() != ".txt") continue;
    fs::copy_file(e.path(), exported / e.path().filename());
    // A copy takes over the permissions of its source, and the build has to overwrite these files
    // even when the originals are read-only.
    fs::permissions(exported / e.path().filename(), fs::perms::owner_write, fs::perm_options::add);
  }

  test::RunResult decompiled = RunZce("decompile " + ShellQuote(module.string()) + " -o " + ShellQuote(tree.string()));
  ASSERT_EQ(decompiled.status, 0) << decompiled.err;
  const std::string added = "    (assign, reg0, 12345),\r\n";
  std::string scripts = test::ReadFile(tree / "module_scripts.py");
  // Includes the opening bracket of the operation list, so that the insertion point just after it
  // is the first operation of game_start.
  const std::string start = "(\"game_start\",\r\n[\r\n";
  ASSERT_NE(scripts.find(start), std::string::npos);
  scripts.insert(scripts.find(start) + start.size(), added);
  std::ofstream(tree / "module_scripts.py", std::ios::binary | std::ios::trunc) << scripts;
  // The tree's own ID-file writer is broken; ours are already right.
  std::ofstream(tree / "module_info.py", std::ios::binary | std::ios::trunc)
      << "export_dir = \"" << exported.generic_string() << "/\"\nwrite_id_files = None\n";

  // The second build starts from the output and ID files the first one left, and has to pass the
  // same checks.
  for (int run = 1; run <= 2; ++run) {
    // Sets the files back by an hour before the build. A file whose time is later than this
    // afterwards was written by this run, even if its content is unchanged or the file system
    // keeps coarse times.
    const auto before = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::directory_entry& e : fs::directory_iterator(exported)) fs::last_write_time(e.path(), before);
    const fs::path log = dir.path() / ("build" + std::to_string(run) + ".log");
    // The cd happens in the shell that system starts, so the working directory of the test itself
    // does not move. Both output streams go to a log per run for the messages below.
    const std::string build = "cd " + ShellQuote(tree.string()) + " && python3 compile.py tag > " +
                              ShellQuote(log.string()) + " 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
    const std::string output = test::ReadFile(log);
    // The exit status was already 0 at this point; these two look for a failure that is told in
    // the log alone.
    EXPECT_FALSE(Has(output, "COMPILATION FAILED")) << "run " << run << ":\n" << output;
    EXPECT_FALSE(Has(output, "Traceback")) << "run " << run << ":\n" << output;
    for (const fs::directory_entry& e : fs::directory_iterator(exported)) {
      const std::string name = e.path().filename().string();
      EXPECT_GT(fs::last_write_time(e.path()), before) << name << " not written by run " << run;
      // This file holds the edit, so it is checked for the added operation and not compared with
      // the original.
      if (name == "scripts.txt") {
        const std::string text = test::ReadFile(e.path());
        const size_t at = text.find("game_start -1");
        ASSERT_NE(at, std::string::npos);
        // Takes the text from the script's name to the second line end, which is the name line and
        // the operation line below it, so a match in another script does not count. The number
        // 72057594037927936 is 2^56, the stored form of reg0, and the spaces around the pattern
        // keep it from matching inside longer numbers.
        EXPECT_TRUE(Has(text.substr(at, text.find('\n', text.find('\n', at) + 1) - at), " 2133 2 72057594037927936 12345 "))
            << "run " << run << ": the added operation is not in game_start";
      } else if (fs::exists(module / name)) {
        // Files that the build writes but the source module lacks have nothing to be compared with
        // and are passed over.
        EXPECT_EQ(Tokens(test::ReadFile(e.path())), Tokens(test::ReadFile(module / name))) << name << ", run " << run;
      }
    }
  }
}

}  // namespace
}  // namespace zce
