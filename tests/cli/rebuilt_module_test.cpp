// What a decompiled module must keep so that it builds back to the same
// module: a copy of the sample module with one record changed, decompiled on
// its own or with a module-system folder that builds with process scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

fs::path ProcessBuildTree() { return fs::path(ZCE_SOURCE_DIR) / "tests" / "module_systems" / "process_build"; }

// A copy of the sample module with old replaced by new in file (nothing
// changed when file is empty).
void CopySampleModule(const test::TempDir& dir, const char* file, const char* old_text, const char* new_text) {
  for (const fs::path& path : test::SampleModuleFiles()) {
    std::string text = test::ReadFile(path);
    if (path.filename() == file) {
      const size_t at = text.find(old_text);
      ASSERT_NE(at, std::string::npos) << file << ": " << old_text;
      text.replace(at, std::string_view(old_text).size(), new_text);
    }
    dir.Write(path.filename().string(), text);
  }
}

TEST(RebuiltModule, KeepsWhatTheBuildStored) {
  const struct Case {
    const char* what;
    const char* file;  // the changed text file, "" for none
    const char* old_text;
    const char* new_text;
    bool process_build;     // decompiled with --module-system of the process-script tree
    const char* decompiled;  // the text file decompiled
    const char* source;     // the source written for it
    const char* want;
    const char* unwanted;  // "" for nothing
    const char* note;      // on standard error, "" for none
  } cases[] = {
      {"a partner of anyone keeps party_tpl", "conversation.txt", "dlga_guard_pass:close_window.1 1 7",
       "dlga_guard_pass:close_window.1 135167 7", false, "conversation.txt", "module_dialogs.py", "[anyone|party_tpl, \"guard_pass\"",
       "", ""},
      {"presentation flags keep unnamed bits", "presentations.txt", "prsnt_game_credits 2 2 2",
       "prsnt_game_credits 162 2 2", false, "presentations.txt", "module_presentations.py",
       "(\"game_credits\", prsntf_manual_end_only|160, mesh_load_window, [", "", ""},
      {"a global stored with its $", "variables.txt", "\r\ng_sample_counter", "\r\n$g_sample_counter", false,
       "simple_triggers.txt", "module_simple_triggers.py", "(val_add, \"$g_sample_counter\", 1),", "$$", ""},
      {"the process build takes no item modifier", "", "", "", true, "troops.txt", "module_troops.py",
       "[itm_short_sword, itm_round_shield, itm_leather_boots, itm_leather_gloves, itm_leather_cap], ",
       "[itm_round_shield, 38]",
       "zce: module_troops.py: 1 item modifier left out: the module system's process_troops.py cannot hold one\n"},
      {"without a folder the modifier stays", "", "", "", false, "troops.txt", "module_troops.py", "[itm_round_shield, 38]", "",
       ""},
      {"the process build adds no trigger marker", "", "", "", true, "mission_templates.txt", "module_mission_templates.py",
       "        (neg|ge, -1, 0),\r\n", "", ""},
      {"the single-file build adds the marker", "", "", "", false, "mission_templates.txt", "module_mission_templates.py",
       "        (assign, \"$g_current_town\", 1),\r\n    ]),",
       "(neg|ge, -1, ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir module;
    CopySampleModule(module, c.file, c.old_text, c.new_text);
    test::TempDir out;
    std::string args = "decompile " + ShellQuote(module.path().string()) + " " + c.decompiled + " -o " +
                       ShellQuote(out.path().string());
    if (c.process_build) args += " --module-system " + ShellQuote(ProcessBuildTree().string());
    test::RunResult r = RunZce(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string source = test::ReadFile(out.path() / c.source);
    EXPECT_NE(source.find(c.want), std::string::npos);
    if (*c.unwanted) {
      EXPECT_EQ(source.find(c.unwanted), std::string::npos);
    }
    const size_t note_at = r.err.find("zce: ");
    EXPECT_EQ(note_at == std::string::npos ? std::string() : r.err.substr(note_at), c.note);
  }
}

TEST(RebuiltModule, GlobalStoredWithItsDollarReadsBack) {
  test::TempDir module;
  CopySampleModule(module, "variables.txt", "\r\ng_sample_counter", "\r\n$g_sample_counter");
  test::RunResult r = RunZce("to-text --module " + ShellQuote(module.path().string()), "(val_add, \"$g_sample_counter\", 1),", true);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2105 2 144115188075855879 1 ");
}

}  // namespace
}  // namespace zce
