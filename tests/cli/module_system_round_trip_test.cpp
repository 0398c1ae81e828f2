// Real module: the decompiled sources, compiled by the module's own module
// system, give back its text files token for token.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::ShellQuote;

// Sits next to the source folder and may be absent, so the test checks the paths it needs and
// skips without them.
fs::path Shared() { return fs::path(ZCE_SOURCE_DIR) / ".." / "shared"; }

// Status column of each compared text file (MATCH, DIFF, MISSING), with the
// report line for a message.
std::map<std::string, std::string> RowsByFile(const std::string& report, std::map<std::string, std::string>& lines) {
  std::map<std::string, std::string> status;
  std::istringstream in(report);
  std::string line;
  // Text before the line that starts with "file " is passed over, so a file name mentioned there
  // is not taken for a row.
  bool in_table = false;
  while (std::getline(in, line)) {
    if (line.starts_with("file ")) {
      in_table = true;
      continue;
    }
    if (!in_table) continue;
    if (line.empty()) break;  // the table ends before "also written"
    std::istringstream fields(line);
    std::string file, state;
    // A row needs at least two words and a first word ending in .txt. For example "scripts.txt
    // MATCH" followed by other columns stores MATCH under scripts.txt.
    if (!(fields >> file >> state) || !file.ends_with(".txt")) continue;
    status[file] = state;
    lines[file] = line;
  }
  return status;
}

TEST(ModuleSystemRoundTrip, RealModuleCompilesBackTokenIdentical) {
  const fs::path module = Shared() / "modules" / "real_a";
  const fs::path tree = Shared() / "modsys" / "real_a";
  const fs::path harness = test::RoundTripHarness();
  if (!fs::exists(module) || !fs::exists(tree / "compile.py") || !fs::exists(harness)) {
    GTEST_SKIP() << "module-system round trip skipped: needs " << module << ", " << tree << " and " << harness;
  }
  if (std::system("command -v python3 > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "module-system round trip skipped: python3 not found";
  }
  test::TempDir scratch;
  const fs::path decompiled = scratch.path() / "decompiled";
  test::RunResult run = test::RunZce("decompile " + ShellQuote(module.string()) + " -o " +
                                     ShellQuote(decompiled.string()));
  ASSERT_EQ(run.status, 0) << run.err;

  // Filled in by RoundTripReport; the starting value fails the assertion below if it is left as it
  // is.
  int exit_status = -1;
  const std::string report = test::RoundTripReport(tree, decompiled, module, scratch.path() / "work", exit_status);
  ASSERT_EQ(exit_status, 0) << report;

  std::map<std::string, std::string> lines;
  const std::map<std::string, std::string> status = RowsByFile(report, lines);
  // Comes before the loop because an empty or shortened table would let the loop pass with files
  // unchecked.
  ASSERT_EQ(status.size(), 27u) << report;
  // at() finds the line because RowsByFile fills both maps under the same names.
  for (const auto& [file, state] : status) EXPECT_EQ(state, "MATCH") << lines.at(file);
  EXPECT_NE(report.find("27 of 27 files were compiled from --decompiled modules"), std::string::npos) << report;
  EXPECT_NE(report.find("roundtrip: 27/27 token-identical"), std::string::npos) << report;
}

}  // namespace
}  // namespace zce
