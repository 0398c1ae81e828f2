/*
 * Checks the listing that the info command prints for a module folder, both for a full load and
 * for a failed one. The listing is split into a map from file name to the rest of its line, which
 * the tests then query. For the real module the listed counts are held against the counts read
 * straight from the module files. The failure test breaks two files of an otherwise empty module
 * and also follows the same failure through to-module.
 */
#include <gtest/gtest.h>

#include <string_view>

#include <fstream>
#include <map>
#include <sstream>

#include "model/numbers.h"
#include "tests/support/module_fixture.h"
#include "tests/support/run.h"

namespace zce {
namespace {

using test::RunZce;
using test::ShellQuote;

// Splits each line at its first run of blanks: "music.txt   present 12" gives the key "music.txt"
// and the value "present 12". Lines without a blank are dropped, and a repeated key keeps its last
// value.
std::map<std::string, std::string> InfoLines(const std::string& out) {
  std::map<std::string, std::string> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    size_t blank = line.find(' ');
    if (blank != std::string::npos) lines[line.substr(0, blank)] = line.substr(line.find_first_not_of(' ', blank));
  }
  return lines;
}

// The count line of a line-record file: the second line, or the first when
// the file has no header word.
int DeclaredCount(const std::filesystem::path& path, bool has_header) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (has_header) std::getline(in, line);
  return IntegerRule(line);
}

TEST(InfoCliAcceptance, RealModuleLoadsEveryCollection) {
  std::filesystem::path module = test::RealModule();
  if (!std::filesystem::exists(module)) GTEST_SKIP() << "real module not found at " << module;
  test::RunResult r = RunZce("info " + ShellQuote(module.string()));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::map<std::string, std::string> lines = InfoLines(r.out);
  int present = 0;
  // rfind with position 0 matches only at the start, so this adds 1 for each line whose value
  // begins with "present".
  for (const auto& [file, rest] : lines) present += rest.rfind("present", 0) == 0;
  EXPECT_EQ(present, 29);  // the 23 loaded and the 6 only their writers read
  EXPECT_NE(r.out.find("读取完成!"), std::string::npos);

  struct LineFile {
    const char* file;
    bool has_header;
  } line_files[] = {{"scripts.txt", true},    {"menus.txt", true},       {"factions.txt", true},
                    {"parties.txt", true},    {"party_templates.txt", true}, {"quests.txt", true},
                    {"strings.txt", true},    {"scenes.txt", true},      {"particle_systems.txt", true},
                    {"meshes.txt", false},    {"tableau_materials.txt", false}, {"music.txt", false},
                    {"quick_strings.txt", false}};
  for (const LineFile& f : line_files) {
    // Must come before the lookup below: operator[] would insert an empty string for a missing
    // file, and substr past its end throws.
    ASSERT_TRUE(lines.count(f.file)) << f.file;
    // Cuts off the word "present", leaving the count: " 12" from "present 12".
    int listed = IntegerRule(lines[f.file].substr(std::string("present").size()));
    EXPECT_EQ(listed, DeclaredCount(module / f.file, f.has_header)) << f.file;
  }
}

TEST(InfoCli, FailedLoadNamesTheFiles) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  // One file is missing and one is there with a wrong first line, so the two reasons can be told
  // apart in the listing.
  std::filesystem::remove(dir.path() / "triggers.txt");
  dir.Write("scripts.txt", "not a scripts file\r\n");
  test::RunResult r = RunZce("info " + ShellQuote(dir.path().string()));
  EXPECT_EQ(r.status, 1);
  std::map<std::string, std::string> lines = InfoLines(r.out);
  EXPECT_EQ(lines["triggers.txt"], "absent: could not be opened: No such file or directory");
  EXPECT_EQ(lines["scripts.txt"], "absent: does not begin with its header word");
  EXPECT_NE(r.out.find("读取失败!"), std::string::npos);

  // Converting against a folder that fails to load reports the files on standard error.
  test::RunResult convert = RunZce("to-module --module " + ShellQuote(dir.path().string()), "3 0", true);
  EXPECT_EQ(convert.status, 1);
  EXPECT_EQ(convert.out, "");
  // The whole text is compared, so the order counts too: scripts.txt before triggers.txt, then the
  // verdict.
  EXPECT_EQ(convert.err,
            "scripts.txt: does not begin with its header word\n"
            "triggers.txt: could not be opened: No such file or directory\n读取失败!\n");
  // info says each reason once, in its listing, and then the verdict.
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(std::string_view(r.out).ends_with("\n读取失败!\n")) << r.out;
}

}  // namespace
}  // namespace zce
