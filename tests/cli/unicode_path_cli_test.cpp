// Module folders, output folders and input files named in Chinese.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/platform.h"
#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

// Paths go through PathFromUtf8 and back through PathToUtf8 before quoting, so the command line
// carries the same UTF-8 text that the output is searched for.
TEST(UnicodePathCli, ChineseFolderAndFileNames) {
  test::TempDir dir;
  const fs::path module = dir.path() / PathFromUtf8("中文模组");
  fs::create_directories(module);
  for (const fs::path& file : test::SampleModuleFiles()) fs::copy_file(file, module / file.filename());
  const std::string quoted = ShellQuote(PathToUtf8(module));

  test::RunResult info = RunZce("info " + quoted);
  EXPECT_EQ(info.status, 0) << info.out << info.err;
  EXPECT_NE(info.out.find("读取完成!"), std::string::npos) << info.out;

  // The space in the name tests the quoting of the -o argument as well: unquoted, the shell would
  // split it in two.
  const fs::path out = dir.path() / PathFromUtf8("输出 源码");
  test::RunResult all = RunZce("decompile " + quoted + " -o " + ShellQuote(PathToUtf8(out)));
  EXPECT_EQ(all.status, 0) << all.out << all.err;
  EXPECT_EQ(test::ReadFile(out / "module_scripts.py"),
            test::ReadFile(fs::path(ZCE_SOURCE_DIR) / "tests" / "golden" / "module_scripts.py"));
  // The final message names the folder as given.
  EXPECT_NE(all.out.find(PathToUtf8(out)), std::string::npos) << all.out;

  // Without -o the Python file goes into the module folder itself.
  test::RunResult one = RunZce("decompile " + quoted + " music.txt");
  EXPECT_EQ(one.out, "music.txt: Done.\n") << one.err;
  EXPECT_TRUE(fs::exists(module / "module_music.py"));

  const fs::path block = dir.path() / PathFromUtf8("块.txt");
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // zce opens it. 72057594037927937 is 2^56 + 1 and prints as reg1.
  std::ofstream(block, std::ios::binary) << "2133 2 72057594037927937 5";
  test::RunResult convert = RunZce("to-module " + ShellQuote(PathToUtf8(block)));
  EXPECT_EQ(convert.out, "(assign, reg1, 5),\r\n") << convert.err;

  // Each of the two files needs a plain integer assignment, or the folder is refused. assign keeps
  // opcode 2133, so the output equals that of the run before.
  const fs::path names = dir.path() / PathFromUtf8("模组系统");
  fs::create_directory(names);
  std::ofstream(names / "header_operations.py", std::ios::binary) << "assign = 2133\n";
  std::ofstream(names / "module_constants.py", std::ios::binary) << "slot_x = 1\n";
  test::RunResult named = RunZce("to-module --module-system " + ShellQuote(PathToUtf8(names)) + " " +
                                 ShellQuote(PathToUtf8(block)));
  EXPECT_EQ(named.out, "(assign, reg1, 5),\r\n") << named.err;
}

}  // namespace
}  // namespace zce
