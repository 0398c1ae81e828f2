// zce blocks, show and replace: addresses, errors that change nothing, an edit
// in place that keeps every other byte, and a real module edited and compiled
// back by its own module system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/blocks.h"
#include "model/context.h"
#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::ShellQuote;

// A copy of a module's text files only.
fs::path CopyModule(const fs::path& from, const test::TempDir& scratch, bool lf = false) {
  const fs::path to = scratch.path() / "module";
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    std::string text = test::ReadFile(entry.path());
    // Dropping each '\r' turns CRLF line ends into bare line feeds.
    if (lf) {
      std::string bare;
      for (char c : text) {
        if (c != '\r') bare += c;
      }
      text = bare;
    }
    scratch.Write("module/" + entry.path().filename().string(), text);
  }
  return to;
}

// Empty when equal, else where the two texts part, for a short message.
std::string Difference(const std::string& got, const std::string& want) {
  if (got == want) return {};
  // Stops at the first unequal byte, or at the shorter length when one text begins with the other.
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  // Shows up to 40 bytes before the difference: at = 100 gives the bytes from 60 to 139 of each
  // text. from never passes the end of either text, so substr cannot throw.
  const size_t from = at > 40 ? at - 40 : 0;
  return "differ at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + "/" +
         std::to_string(want.size()) + ": got \"" + got.substr(from, 80) + "\", want \"" + want.substr(from, 80) + "\"";
}

// Only the module path is quoted; rest reaches the shell as written, so it may hold several
// arguments but no characters special to the shell.
std::string Args(const fs::path& module, const std::string& rest) {
  return ShellQuote(module.string()) + " " + rest;
}

// A request wrong in itself exits with 2, while a well-formed one that names a missing block or an
// unknown operation exits with 1. The cases share one module copy, so a change made by any of them
// shows in the comparison after the loop.
TEST(BlockCommandsCli, UsageAndLookupErrorsChangeNothing) {
  test::TempDir scratch;
  const fs::path module = CopyModule(test::SampleModule(), scratch);
  const std::string scripts = test::ReadFile(module / "scripts.txt");
  struct Case {
    std::string command;
    std::string input;
    int status;
    std::string err;
  } cases[] = {
      {"show " + Args(module, "game_start"), "", 2,
       "zce: \"game_start\" is not a block address: it begins with a kind (script, simple_trigger, trigger, dialog, "
       "menu, menu_option, presentation, mission_template, item, scene_prop, map_icon, tableau_material) and a "
       "colon\n"},
      {"show " + Args(module, "trigger:1"), "", 2,
       "zce: \"trigger:1\" is not a block address of the form trigger:N:conditions|consequences\n"},
      {"show " + Args(module, "trigger:x:conditions"), "", 2,
       "zce: \"trigger:x:conditions\" is not a block address of the form trigger:N:conditions|consequences\n"},
      {"show " + Args(module, "script:no_such"), "", 1,
       "zce: scripts.txt has no block script:no_such (zce blocks MODULE scripts.txt lists them)\n"},
      {"blocks " + Args(module, "troops.txt"), "", 2, "zce: troops.txt holds no operation blocks; accepted names: "},
      {"replace " + Args(module, "script:game_start"), "(assign, reg1, 5)\n(no_such_operation, 1)\n", 1,
       "Error found on line 2: Unknown Operation\n"},
  };
  for (const Case& c : cases) {
    test::RunResult run = test::RunZce(c.command, c.input, true);
    EXPECT_EQ(run.status, c.status) << c.command;
    // Just the start of the message is compared, which lets the troops.txt case stop before the
    // list of accepted names.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.command;
    EXPECT_EQ(run.out, "") << c.command;
  }
  EXPECT_EQ(Difference(test::ReadFile(module / "scripts.txt"), scripts), "");
  // A backup would mean that the refused replace had already begun to write. variables.txt is
  // checked too because a replace can add global variables to it.
  EXPECT_FALSE(fs::exists(module / "scripts.txt.bak"));
  EXPECT_FALSE(fs::exists(module / "variables.txt.bak"));
}

// A file with bare line feeds keeps them: only the block's bytes change.
TEST(BlockCommandsCli, ReplaceKeepsEveryOtherByteOfALineFeedFile) {
  test::TempDir scratch;
  const fs::path module = CopyModule(test::SampleModule(), scratch, true);
  const std::string before = test::ReadFile(module / "conversation.txt");
  LoadFailure failure;
  // The library gives the block's byte range in the same file, so the expected result can be cut
  // together from the raw bytes.
  std::optional<BlockFile> file = ReadBlockFile(ConversionContext{}, module, "conversation.txt", failure);
  ASSERT_TRUE(file) << failure.Describe();
  const AddressedBlock* block = file->Find("dialog:dlga_merchant_talk:close_window.3:consequences");
  ASSERT_NE(block, nullptr);

  test::RunResult show = test::RunZce("show " + Args(module, block->address));
  ASSERT_EQ(show.status, 0) << show.err;
  // What show prints must go back in as the same block. Since an unchanged block makes no backup,
  // the .bak checked at the end can only come from the edit below.
  test::RunResult same = test::RunZce("replace " + Args(module, block->address), show.out, true);
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "conversation.txt: " + block->address + " is unchanged\n");
  EXPECT_FALSE(fs::exists(module / "conversation.txt.bak"));

  test::RunResult edit = test::RunZce("replace " + Args(module, block->address), show.out + "(assign, reg1, 5),\n", true);
  ASSERT_EQ(edit.status, 0) << edit.err;
  EXPECT_EQ(edit.out, "conversation.txt: " + block->address +
                          " replaced (6 operations); the old file is kept as conversation.txt.bak\n");
  EXPECT_EQ(edit.err, "");
  const std::string after = test::ReadFile(module / "conversation.txt");
  const std::string old_block = before.substr(block->block.begin, block->block.end - block->block.begin);
  // The block begins with its operation count, here the single digit 5, which becomes 6. The new
  // operation goes at the end as opcode 2133, two operands, the number for reg1, and 5.
  std::string new_block = "6" + old_block.substr(1) + " 2133 2 72057594037927937 5";
  EXPECT_EQ(Difference(after, before.substr(0, block->block.begin) + new_block + before.substr(block->block.end)), "");
  EXPECT_EQ(Difference(test::ReadFile(module / "conversation.txt.bak"), before), "");
}

TEST(BlockCommandsCli, GameStartEditedInARealModuleCompilesBack) {
  const fs::path shared = fs::path(ZCE_SOURCE_DIR) / ".." / "shared";
  const fs::path original = shared / "modules" / "real_a";
  if (!fs::exists(original)) GTEST_SKIP() << "real module not found at " << original;
  test::TempDir scratch;
  const fs::path module = CopyModule(original, scratch);
  test::RunResult show = test::RunZce("show " + Args(module, "script:game_start"));
  ASSERT_EQ(show.status, 0) << show.err;
  // The first added statement needs a new quick string and the second a new global variable, so
  // one replace has to update three files.
  const std::string edited = show.out + "(display_message, \"@A new quick string, for the test\"),\r\n" +
                             "(assign, \"$g_new_flag\", 1),\r\n";
  test::RunResult replace = test::RunZce("replace " + Args(module, "script:game_start"), edited, true);
  ASSERT_EQ(replace.status, 0) << replace.err;
  EXPECT_EQ(replace.err,
            "variables.txt: added \"$g_new_flag\" (global variable 1361)\n"
            "quick_strings.txt: added qstr_A_new_quick_string_ A_new_quick_string,_for_the_test (quick string 2977)\n");

  // Only the record's block differs; the seed files gain one line each.
  LoadFailure failure;
  // Read from the untouched original, so the block's offsets fit the bytes in before.
  std::optional<BlockFile> file = ReadBlockFile(ConversionContext{}, original, "scripts.txt", failure);
  ASSERT_TRUE(file) << failure.Describe();
  const AddressedBlock& block = *file->Find("script:game_start");
  const std::string before = file->bytes;
  const std::string after = test::ReadFile(module / "scripts.txt");
  const std::string old_block = before.substr(block.block.begin, block.block.end - block.block.begin);
  // The operands carry the new indexes in their low part: 1585267068834417569 is 22 * 2^56 + 2977,
  // the new quick string, and 144115188075857233 is 2 * 2^56 + 1361, the new variable.
  const std::string added = " 1106 1 1585267068834417569 2133 2 144115188075857233 1";
  // The old count is cut off at the first space, whatever its width, and written again two higher.
  EXPECT_EQ(Difference(after, before.substr(0, block.block.begin) + std::to_string(block.block.count + 2) +
                                  old_block.substr(old_block.find(' ')) + added + before.substr(block.block.end)),
            "");
  // The variable is stored without its "$", as one more line at the end; this file has no count to
  // raise.
  EXPECT_EQ(Difference(test::ReadFile(module / "variables.txt"),
                       test::ReadFile(original / "variables.txt") + "g_new_flag\r\n"),
            "");
  std::string quick_strings = test::ReadFile(original / "quick_strings.txt");
  // Indexes start at 0, so with 2977 strings present the new one is number 2977 and the count
  // becomes 2978. The check also makes sure that substr(4) below removes exactly the old count.
  ASSERT_TRUE(quick_strings.starts_with("2977\r\n"));
  EXPECT_EQ(Difference(test::ReadFile(module / "quick_strings.txt"),
                       "2978" + quick_strings.substr(4) + "qstr_A_new_quick_string_ A_new_quick_string,_for_the_test\r\n"),
            "");
  for (const char* name : {"scripts.txt", "variables.txt", "quick_strings.txt"}) {
    EXPECT_EQ(Difference(test::ReadFile(module / (std::string(name) + ".bak")), test::ReadFile(original / name)), "")
        << name;
  }

  // The edited module's own decompiled source compiles back to it.
  const fs::path tree = shared / "modsys" / "real_a";
  const fs::path harness = test::RoundTripHarness();
  // The checks above need no Python and have run by now; what is skipped is the round trip.
  if (!fs::exists(tree / "compile.py") || !fs::exists(harness) || !test::PythonRuns()) {
    GTEST_SKIP() << "round trip of the edited module skipped: needs python3, " << tree << " and " << harness;
  }
  for (const char* name : {"scripts.txt.bak", "variables.txt.bak", "quick_strings.txt.bak"}) fs::remove(module / name);
  const fs::path decompiled = scratch.path() / "decompiled";
  test::RunResult run = test::RunZce("decompile " + ShellQuote(module.string()) + " -o " + ShellQuote(decompiled.string()));
  ASSERT_EQ(run.status, 0) << run.err;
  // Starts as a failure, so the round trip has to set it to 0 for the test to go on.
  int status = -1;
  const std::string report = test::RoundTripReport(tree, decompiled, module, scratch.path() / "work", status);
  ASSERT_EQ(status, 0) << report;
  EXPECT_NE(report.find("roundtrip: 27/27 token-identical"), std::string::npos) << report;
  // The two files that gained a line are also checked by name, beyond the total.
  EXPECT_NE(report.find("quick_strings.txt    MATCH"), std::string::npos) << report;
  EXPECT_NE(report.find("variables.txt        MATCH"), std::string::npos) << report;
}

}  // namespace
}  // namespace zce
