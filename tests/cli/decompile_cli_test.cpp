#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/module_fixture.h"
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
  std::string command = "python3 " + ShellQuote(CheckOutputsTool().string()) + " " + ShellQuote(folder.string()) +
                        " " + names + " > " + ShellQuote(log.string()) + " 2>&1";
  int rc = std::system(command.c_str());
  std::string text = test::ReadFile(log);
  if (rc != 0) ADD_FAILURE() << text;
  size_t last = text.rfind("outputs:");
  return last == std::string::npos ? text : text.substr(last, text.find('\n', last) - last);
}

struct Batch {
  const char* name;
  const char* text_files;
  const char* python_files;
  int count;
};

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
  for (const auto& entry : fs::directory_iterator(out)) python_files += entry.path().extension() == ".py";
  EXPECT_EQ(python_files, 27);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 27);
  EXPECT_NE(r.err.find("actions.txt: done"), std::string::npos);
}

TEST(DecompileCli, WriterFailureKeepsTheOldFileAndSkipsVariables) {
  // conversation.txt is not needed by the load, only by its writer.
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  fs::remove(dir.path() / "conversation.txt");
  dir.Write("source_res/module_dialogs.py", "# the author's own dialogs\r\n");
  test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()));
  EXPECT_EQ(r.status, 1);
  fs::path out = dir.path() / "source_res";
  EXPECT_EQ(r.out, "Failed. Find the decoded source in the following folder:\r\n" + out.string() + "\n");
  EXPECT_NE(r.err.find("conversation.txt: failed"), std::string::npos);
  EXPECT_EQ(test::ReadFile(out / "module_dialogs.py"), "# the author's own dialogs\r\n");
  EXPECT_TRUE(fs::exists(out / "module_scripts.py"));
  EXPECT_FALSE(fs::exists(out / "variables.txt"));
  for (const auto& entry : fs::directory_iterator(out))
    EXPECT_NE(entry.path().filename().string()[0], '.') << "temporary file left: " << entry.path();
}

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
    EXPECT_EQ(r.err.rfind("读取失败!\n" + std::string(c.file) + ": ", 0), 0u) << c.name << ": " << r.err;
    EXPECT_EQ(test::ReadFile(dir.path() / "source_res/module_scripts.py"), "old") << c.name;
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path() / "source_res")) ++entries;
    EXPECT_EQ(entries, 1) << c.name;
  }
}

TEST(DecompileCli, NamedFilesGoIntoTheModuleFolder) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  test::RunResult r = RunZce("decompile " + ShellQuote(dir.path().string()) + " scripts.txt Scripts.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "scripts.txt: Done.\nScripts.txt: Failed to create file.\n");
  EXPECT_EQ(test::ReadFile(dir.path() / "module_scripts.py").substr(0, 28), "from header_common import *\r");
  EXPECT_FALSE(fs::exists(dir.path() / "source_res"));
}

}  // namespace
}  // namespace zce
