// What the command line says when it is used wrongly: one line that names the
// fault and what to do, with its exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tests/support/run.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using test::RunZce;
using test::ShellQuote;

// Runs the table through the command line and compares the whole standard error text, so any
// change of wording must be made here too. Status 2 stands for a wrong option or command, 1 for
// input that cannot be converted or an output folder that cannot be made, 0 for the one valid use.
TEST(MessagesCli, EachMistakeGetsItsLine) {
  test::TempDir dir;
  const std::string sample = ShellQuote(test::SampleModule().string());
  struct Case {
    std::string args;
    // An empty string differs from null here: it still supplies standard input, just with nothing
    // in it.
    const char* input;  // standard input; null: none
    int status;
    std::string err;
  };
  std::vector<Case> cases = {
      {"decompile " + sample + " -j 0", nullptr, 2,
       "zce: --jobs: 0 is not a number of files to write side by side: give a whole number from 1 up\n"},
      {"decompile " + sample + " --jobs=many", nullptr, 2,
       "zce: --jobs: many is not a number of files to write side by side: give a whole number from 1 up\n"},
      {"decompile " + sample + " --code-page GBK", nullptr, 2,
       "zce: unknown option --code-page; did you mean --codepage?\n"},
      {"to-text --modul=" + sample, "", 2, "zce: unknown option --modul; did you mean --module?\n"},
      {"decompile " + sample + " --jbos 2", nullptr, 2, "zce: unknown option --jbos; did you mean --jobs?\n"},
      {"info " + sample + " --frobnicate", nullptr, 2, "zce: unknown option --frobnicate\n"},
      {"info " + sample + " -x", nullptr, 2, "zce: unknown option -x\n"},
      {"--verison", nullptr, 2, "zce: unknown option --verison; did you mean --version?\n"},
      {"decompil " + sample, nullptr, 2,
       "zce: unknown command decompil; did you mean decompile? (commands: to-module, to-text, info, decompile, "
       "items, blocks, show, replace)\n"},
      {"to-text --module " + sample, "(assign, \"$g_new_var\", 1)", 1,
       "Error found on line 1: Unknown Paramter \"$g_new_var\": not in variables.txt\n"},
      {"to-text --module " + sample, "(assign, \"$cheat_mod\", 1)", 1,
       "Error found on line 1: Unknown Paramter \"$cheat_mod\": not in variables.txt; did you mean \"$cheat_mode\"?\n"},
      {"to-text --module " + sample, "(assign, \"trp_playr\", 5)", 1,
       "Error found on line 1: Unknown Paramter \"trp_playr\": did you mean \"trp_player\"?\n"},
      {"to-text", "(assign, \"trp_player\", 5)", 1, "Error found on line 1: Unknown Paramter \"trp_player\"\n"},
      // A number is the Windows code page of that number on every system.
      {"to-module --codepage 936", "2133 2 72057594037927937 5", 0, ""},
  };
#ifndef _WIN32
  // The system's words: a POSIX system's.
  const std::string file = dir.Write("a_file", "").string();
  // The output folder named here is an existing regular file, so no directory can be made at that
  // path and the system's reason ends the line.
  cases.push_back({"decompile " + sample + " -o " + ShellQuote(file), nullptr, 1,
                   "zce: " + file + ": could not be created: Not a directory\n"});
#endif
  for (const Case& c : cases) {
    // The third argument tells whether input is supplied at all, since null and "" both arrive as
    // an empty second argument.
    test::RunResult r = RunZce(c.args, c.input ? c.input : "", c.input != nullptr);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
  }
}

#ifndef _WIN32
// At a terminal, the converters say that they wait for standard input and how
// to end it; from a file or pipe they say nothing.
TEST(MessagesCli, TerminalInputIsAnnounced) {
  test::TempDir dir;
  const std::string err_path = (dir.path() / "err.txt").string();
  const std::string out_path = (dir.path() / "out.txt").string();
  int terminal = -1;
  int user = -1;
  // The first descriptor is the side that plays the person typing; the second is the terminal the
  // child reads from.
  ASSERT_EQ(openpty(&user, &terminal, nullptr, nullptr, nullptr), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(terminal, STDIN_FILENO);
    dup2(open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    dup2(open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    close(user);
    // On success execl does not return. On failure _exit ends the child at once, so that it does
    // not carry on with the parent's half of the test, and 127 fails the status check below.
    execl(ZCE_CLI_PATH, ZCE_CLI_PATH, "to-module", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(terminal);
  // The byte 0x04 is Ctrl+D, which a terminal takes as end of input at the start of a line, hence
  // the newline before it.
  const std::string typed = "2133 2 72057594037927937 5\n\x04";
  ASSERT_EQ(write(user, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Closed after the child has ended, because closing this side earlier would hang up the terminal
  // while the child may still be reading.
  close(user);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(test::ReadFile(err_path), "zce: reading the block from standard input (end it with Ctrl+D)\n");
  // The block reads as operation 2133 with 2 operands; 72057594037927937 is 2^56 + 1 and prints as
  // reg1.
  EXPECT_EQ(test::ReadFile(out_path), "(assign, reg1, 5),\r\n");

  test::RunResult piped = RunZce("to-module", "2133 2 72057594037927937 5", true);
  EXPECT_EQ(piped.err, "");
}
#endif

}  // namespace
}  // namespace zce
