/*
 * Runs the zce command line and checks its exit status, standard output and standard error. Short
 * typed blocks cover both directions of the conversion, the error lines and the form with a
 * leading count, while the option tests work on the sample module and temporary folders. The last
 * test sends each script block of a real module through to-module, one process a block, and is
 * skipped where that module is absent. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/numbers.h"
#include "model/token_cursor.h"
#include "tests/support/run.h"

namespace zce {
namespace {

using namespace std::literals;
using test::RunZce;
using test::ShellQuote;

TEST(ConvertCli, BothDirectionsByteExact) {
  test::RunResult to_module = RunZce("to-module", "2133 2 72057594037927937 5", true);
  EXPECT_EQ(to_module.status, 0);
  EXPECT_EQ(to_module.out, "(assign, reg1, 5),\r\n");

  test::RunResult to_text = RunZce("to-text", "(assign, reg1, 5),", true);
  EXPECT_EQ(to_text.status, 0);
  // to-text ends each number with a space, the last one too, while to-module ends each statement
  // with a comma and CRLF.
  EXPECT_EQ(to_text.out, "2133 2 72057594037927937 5 ");
}

TEST(ConvertCli, ErrorsAndUsage) {
  // The input is a single line, so the 2 in the message counts operations: 4 with no operands is
  // the first, and 31 declares 21 operands but has one.
  test::RunResult bad_block = RunZce("to-module", "4 0 31 21 1", true);
  EXPECT_EQ(bad_block.status, 1);
  EXPECT_EQ(bad_block.out, "");
  EXPECT_EQ(bad_block.err, "Error found on line 2: Invalid Operation - Wrong Number of Parameters\n");

  // Usage errors are one line on standard error naming what was wrong.
  struct Case {
    const char* args;
    int status;
    const char* names;  // usage errors: a word of the line
  } cases[] = {{"", 2, "command"},
               {"frobnicate", 2, "frobnicate"},
               {"to-module --bogus", 2, "--bogus"},
               {"to-module --codepage NO-SUCH-PAGE", 2, "--codepage"},
               {"to-module --module", 2, "--module"},
               {"to-module a b", 2, "b"},
               {"info", 2, "DIR"},
               {"decompile x -o", 2, "--output"},
               {"items x", 2, "TEMPLATE_FILE"},
               {"--help", 0, ""},
               {"--version", 0, ""},
               {"to-module /no/such/file", 1, ""}};
  for (const Case& c : cases) {
    test::RunResult r = RunZce(c.args, "", true);
    EXPECT_EQ(r.status, c.status) << c.args;
    // The file that cannot be opened exits with 1, because its command line was well formed; like
    // the help and version cases, it has its status checked and nothing more.
    if (c.status == 2) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
      // "-o" without a value must be reported under its long name, --output.
      EXPECT_NE(r.err.find(c.names), std::string::npos) << c.args << ": " << r.err;
    }
  }
}

// Typed Text_Code is numbers only, through the reader of the module files:
// anything else names its line and first character, and no operation takes
// a number it does not spell.
TEST(ConvertCli, TextCodeThatCannotBeMisread) {
  // 4294969429 is 2^32 + 2133, which cut to 32 bits would pass for the assign opcode 2133, so it
  // must be refused as out of range. A count in front must agree with what follows: " 1 2075 1 0 "
  // is read as one operation, but with "3 0" added there are two under a count of 1, and the block
  // is refused.
  struct Case {
    // A string_view with a length, because one input holds a zero byte that would end a C string
    // early.
    std::string_view input;
    int status;
    const char* output;  // standard output, or the error line on standard error
  } cases[] = {
      {"(assign, reg1, 5),", 1, "Error found on line 1: Invalid Character \"(\"\n"},
      {"2133, 2, 1, 5", 1, "Error found on line 1: Invalid Character \",\"\n"},
      {"2133 2 1 5\r\n2133 2 1 x", 1, "Error found on line 2: Invalid Character \"x\"\n"},
      {"2133 2 1 5\n\n2133 2 1 +5", 1, "Error found on line 3: Invalid Character \"+\"\n"},
      {"2133 2 1 1e3", 1, "Error found on line 1: Invalid Character \"e\"\n"},
      {"2133 2 1 1.5", 1, "Error found on line 1: Invalid Character \".\"\n"},
      {"2133 2 1 5\0"sv, 1, "Error found on line 1: Invalid Character \"\\x00\"\n"},
      {"2133 2 1 5-", 1, "Error found on line 1: Invalid Operation - Not a Decimal Number\n"},
      {"4294969429 2 72057594037927937 5", 1, "Error found on line 1: Invalid Operation - Number Out of Range\n"},
      {"2133\t2\t72057594037927937\t5\r\n", 0, "(assign, reg1, 5),\r\n"},
      // A block cut from a module file, its count in front.
      {" 1 2075 1 0 ", 0, "(set_trigger_result, 0),\r\n"},
      {"2 2133 2 72057594037927937 5 3 0", 0, "(assign, reg1, 5),\r\n(try_end),\r\n"},
      {" 1 2075 1 0 3 0", 1, "Error found on line 1: Invalid Operation - Wrong Number of Parameters\n"},
  };
  for (const Case& c : cases) {
    test::RunResult r = RunZce("to-module", std::string(c.input), true);
    EXPECT_EQ(r.status, c.status) << c.input;
    // A good block is compared on standard output, a refused one on standard error.
    EXPECT_EQ(c.status == 0 ? r.out : r.err, c.output) << c.input;
  }
}

// --count: the file form, count first, which to-module reads back.
TEST(ConvertCli, ToTextCountGivesTheFileForm) {
  test::RunResult r = RunZce("to-text --count", "(assign, reg1, 5),\r\n(try_begin),\r\n(try_end),", true);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "3 2133 2 72057594037927937 5 4 0 3 0 ");
  // The leading 3 must be taken as the count, although 3 is also the opcode of try_end.
  test::RunResult back = RunZce("to-module", r.out, true);
  EXPECT_EQ(back.out, "(assign, reg1, 5),\r\n(try_begin),\r\n(try_end),\r\n");
  // An empty block still has a count, so the output is "0 " and not nothing.
  test::RunResult empty = RunZce("to-text --count", "", true);
  EXPECT_EQ(empty.out, "0 ");
}

// Each command has its own help; options take "--opt value" and "--opt=value";
// "--" ends the options.
TEST(ConvertCli, CommandHelpAndOptionForms) {
  for (const char* command : {"to-module", "to-text", "info", "decompile", "items"}) {
    test::RunResult r = RunZce(std::string(command) + " --help");
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_NE(r.out.find(std::string("zce ") + command), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--codepage"), std::string::npos) << command;
  }
  const std::string sample = test::ShellQuote(test::SampleModule().string());
  test::TempDir dir;
  const std::string block = test::ShellQuote(dir.Write("-block.txt", "2133 2 72057594037927937 5").string());
  for (const std::string& args : {"to-module --module=" + sample + " --codepage=CP1252 " + block,
                                  "to-module --module " + sample + " --codepage CP1252 -- " + block}) {
    test::RunResult r = RunZce(args);
    EXPECT_EQ(r.status, 0) << args << r.err;
    EXPECT_EQ(r.out, "(assign, reg1, 5),\r\n") << args;
  }
  // The trailing space in the last two forms makes the folder a separate argument; "--output="
  // joins it to the option.
  for (const char* output : {"--output=", "--output ", "-o "}) {
    // A new folder each time, so that a module_scripts.py from the previous form cannot satisfy
    // the check.
    test::TempDir out;
    test::RunResult r = RunZce("decompile " + sample + " scripts.txt " + std::string(output) + test::ShellQuote(out.path().string()));
    EXPECT_EQ(r.status, 0) << output << r.err;
    EXPECT_TRUE(std::filesystem::exists(out.path() / "module_scripts.py")) << output;
  }
}

// Every script block of the real module converts without an error line, into
// exactly as many statements as its count says.
TEST(ConvertCliAcceptance, RealScriptBlocks) {
  std::filesystem::path scripts = test::RealModule() / "scripts.txt";
  if (!std::filesystem::exists(scripts)) GTEST_SKIP() << "real module not found at " << scripts;
  std::ifstream in(scripts, std::ios::binary);
  std::string header, count_line, name_line, block_line;
  std::getline(in, header);
  std::getline(in, count_line);
  int checked = 0;
  test::TempDir dir;
  // After the header and the count line, each script takes two lines: its name, then its block.
  while (std::getline(in, name_line) && std::getline(in, block_line)) {
    // The file is opened as binary, so getline leaves the '\r' on the line.
    if (!block_line.empty() && block_line.back() == '\r') block_line.pop_back();
    TokenCursor cursor = TokenCursor::Open(block_line);
    // The count is taken off here and kept for the comparison; to-module gets the operations
    // without it.
    int count = cursor.NextInteger();
    std::string page(cursor.RestText());
    std::filesystem::path page_file = dir.Write("block.txt", page);
    test::RunResult r = RunZce("to-module " + ShellQuote(page_file.string()));
    ASSERT_EQ(r.status, 0) << name_line << ": " << r.out.substr(0, 200);
    ASSERT_EQ(r.out.find("Error found on line"), std::string::npos) << name_line;
    size_t statements = 0;
    // Each statement ends with these four characters, so stepping by 4 counts every ending once.
    for (size_t p = r.out.find("),\r\n"); p != std::string::npos; p = r.out.find("),\r\n", p + 4)) ++statements;
    ASSERT_EQ(static_cast<int>(statements), count) << name_line;
    ++checked;
  }
  // Shows that the loop reached the last script and did not stop early at a short read.
  EXPECT_EQ(checked, IntegerRule(count_line));
}

}  // namespace
}  // namespace zce
