// Every failure names the file and says why in the system's own words, on
// standard error; the program's own message texts stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/module_fixture.h"
#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Cases root meets as well: a missing file and a folder in a file's place.
TEST(FailureReasons, FilesThatCannotBeRead) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  fs::remove(dir.path() / "scripts.txt");
  fs::create_directories(dir.path() / "scripts.txt");
  fs::remove(dir.path() / "troops.txt");
  const std::string module = ShellQuote(dir.path().string());

  test::RunResult load = RunZce("decompile " + module);
  EXPECT_EQ(load.status, 1);
  EXPECT_TRUE(Has(load.err, "scripts.txt: could not be opened: Is a directory\n")) << load.err;
  EXPECT_TRUE(Has(load.err, "\ntroops.txt: could not be opened: No such file or directory\n")) << load.err;

  struct Case {
    std::string args;
    std::string reason;
  } cases[] = {
      {"to-module " + ShellQuote((dir.path() / "none.txt").string()), "none.txt: cannot be read: No such file or directory"},
      {"to-module " + module, ": cannot be read: Is a directory"},
      {"items " + ShellQuote(test::SampleModule().string()) + " " + module, ": cannot be read: Is a directory"},
  };
  for (const Case& c : cases) {
    test::RunResult r = RunZce(c.args, "", true);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_TRUE(Has(r.err, c.reason)) << c.args << ": " << r.err;
  }
}

// A folder that cannot be a module folder is named as such in one line.
TEST(FailureReasons, NotAModuleFolder) {
  test::TempDir dir;
  const fs::path file = dir.Write("plain.txt", "text");
  fs::create_directories(dir.path() / "empty");
  struct Case {
    fs::path folder;
    const char* reason;
  } cases[] = {{dir.path() / "missing", "no such module folder"},
               {file, "not a folder"},
               {dir.path() / "empty", "holds none of the module files"}};
  for (const Case& c : cases) {
    for (const std::string command : {"info ", "decompile ", "to-text --module "}) {
      test::RunResult r = RunZce(command + ShellQuote(c.folder.string()), "", true);
      EXPECT_EQ(r.status, 1) << command << c.folder;
      const std::string line = c.folder.string() + ": " + c.reason;
      EXPECT_TRUE(Has(r.err, line)) << command << c.folder << ": " << r.err;
      // One line about the folder in place of a line per file.
      EXPECT_FALSE(Has(r.err, "scripts.txt: could not be opened")) << command << r.err;
    }
  }
}

// Outputs that cannot be written: a folder in a target's place, an output
// folder under a plain file, a full device.
TEST(FailureReasons, OutputsThatCannotBeWritten) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  const std::string module = ShellQuote(dir.path().string());
  fs::create_directories(dir.path() / "out" / "module_scripts.py");

  test::RunResult all = RunZce("decompile " + module + " -o " + ShellQuote((dir.path() / "out").string()));
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(all.out, "");
  EXPECT_TRUE(Has(all.err, "Failed. Find the decoded source in the following folder:\r\n" +
                               (dir.path() / "out").string() + "\n"))
      << all.err;
  EXPECT_TRUE(Has(all.err, "\n26 of 27 files written; failed: scripts.txt (module_scripts.py: could not be written: "
                           "Is a directory)\n"))
      << all.err;

  test::RunResult one = RunZce("decompile " + module + " scripts.txt music.txt -o " +
                               ShellQuote((dir.path() / "out").string()));
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.out, "music.txt: Done.\n");
  EXPECT_EQ(one.err, "scripts.txt: Failed to create file. (module_scripts.py: could not be written: Is a directory)\n");

  // An output folder that cannot be made is one line, and no writer runs.
  const fs::path under_file = dir.path() / "variables.txt" / "out";
  for (const fs::path& folder : {dir.path() / "variables.txt", under_file}) {
    test::RunResult none = RunZce("decompile " + module + " -o " + ShellQuote(folder.string()));
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "zce: " + folder.string() + ": could not be created: Not a directory\n");
  }

  test::RunResult named = RunZce("decompile " + module + " scripts.txt -o " + ShellQuote(under_file.string()));
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.err, "zce: " + under_file.string() + ": could not be created: Not a directory\n");

  // A write that fails half way: a file size limit (with its signal ignored).
  const std::string limited = "sh -c \"trap '' XFSZ; ulimit -f 1; exec " + ShellQuote(ZCE_CLI_PATH) + " decompile " +
                              ShellQuote(test::SampleModule().string()) + " scripts.txt -o " + ShellQuote(dir.path().string()) + "\" 2> " +
                              ShellQuote((dir.path() / "limited.txt").string());
  int limited_status = std::system(limited.c_str());
  EXPECT_EQ(WEXITSTATUS(limited_status), 1);
  EXPECT_EQ(test::ReadFile(dir.path() / "limited.txt"),
            "scripts.txt: Failed to create file. (module_scripts.py: could not be written: File too large)\n");
  EXPECT_FALSE(fs::exists(dir.path() / "module_scripts.py"));

  // Standard output on a full device.
  const std::string err = (dir.path() / "err.txt").string();
  const std::string block = ShellQuote(dir.Write("block.txt", "2133 2 72057594037927937 5").string());
  for (const std::string& command : {"to-module " + block, "info " + module}) {
    std::string line = ShellQuote(ZCE_CLI_PATH) + " " + command + " > /dev/full 2> " + ShellQuote(err);
    int raw = std::system(line.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 1) << command;
    EXPECT_TRUE(Has(test::ReadFile(err), "standard output: cannot be written: No space left on device"))
        << command << ": " << test::ReadFile(err);
  }
}

}  // namespace
}  // namespace zce
