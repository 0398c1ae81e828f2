// Real module: each module file's writer, run on its own, writes the whole
// file (its preamble, every record, its footer), and the loaders read every
// record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/assets/particle_systems.h"
#include "files/assets/map_icons.h"
#include "files/assets/meshes.h"
#include "files/assets/scene_props.h"
#include "files/assets/scenes.h"
#include "files/assets/tableau_materials.h"
#include "files/code/dialogs.h"
#include "files/code/menus.h"
#include "files/code/presentations.h"
#include "files/code/scripts.h"
#include "files/entities/factions.h"
#include "files/entities/info_pages.h"
#include "files/entities/items.h"
#include "files/entities/parties.h"
#include "files/entities/party_templates.h"
#include "files/entities/quests.h"
#include "files/entities/quick_strings.h"
#include "files/entities/skills.h"
#include "files/entities/strings.h"
#include "files/entities/troops.h"
#include "files/entities/variables.h"
#include "files/load_sequence.h"
#include "files/module_files.h"
#include "model/context.h"
#include "model/database.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

namespace fs = std::filesystem;

// What a loader read of a file.
struct Records {
  size_t count = 0;
  // Stays empty when the list has no records.
  std::string first_id;
  // Starts true and can only turn false, so it also holds for an empty list; the count has to be
  // checked separately.
  bool plain_ids = true;  // no id holds a blank or a line break
};

// Works for any record type with a string id. The id is copied, so the result stays valid after
// the loader's temporary list is destroyed at the end of the calling expression.
template <class T>
std::optional<Records> RecordsOf(const std::unique_ptr<RecordList<T>>& list) {
  // Keeps a load that gave no list apart from one that gave a list of zero records.
  if (!list) return std::nullopt;
  Records records;
  records.count = list->size();
  if (records.count) records.first_id = (*list)[0].id;
  for (const T& record : *list) {
    // One id with a space, CR or LF makes the flag false for good. Such an id suggests that the
    // reader lost its place between tokens or lines.
    records.plain_ids = records.plain_ids && record.id.find_first_of(" \r\n") == std::string::npos;
  }
  return records;
}

// Has the signature of the prepare field so that rows can name it directly. A failed load is
// reported with EXPECT, which marks the test as failed but lets the writer run on whatever was
// loaded.
void LoadWhole(CModuleDatabase& database, const fs::path& module) { EXPECT_TRUE(LoadModule(database, ConversionContext{}, module)); }

// One row of the table: which file to convert, what to load first and what to expect. Rows use
// designated initializers, so the fields they name must follow the order of declaration here. A
// field left out keeps its default, and for the optional checks that default turns the check off.
struct RealFile {
  // Also becomes the last part of the test's name, so it must be unique among the rows and made of
  // letters, digits or underscores.
  const char* name;
  const char* text_file;
  // What the writer is given beyond the module folder; null: nothing.
  void (*prepare)(CModuleDatabase& database, const fs::path& module) = nullptr;
  // Passed on to the conversion context that the writer gets; the loads in prepare use contexts of
  // their own.
  bool quick_string_text = false;
  // The views own no text, so what they point to must live as long as the table's rows. The empty
  // default matches any output.
  std::string_view begins = {};
  // The list opens with list_opening, which ends the preamble at preamble_length.
  std::string_view list_opening = {};
  // Counted in bytes from the start of the output to the end of list_opening. For animations the
  // opening is 20 bytes long, so 3040 means that it must start at offset 3020.
  size_t preamble_length = 0;
  std::string_view ends = {};
  // Each of these must occur somewhere in the output, while the text in lacks must occur nowhere.
  std::vector<std::string_view> holds = {};
  std::string_view lacks = {};
  // Read by the file's loader; each record's entry in the output ends with entry_end.
  std::optional<Records> (*load)(const fs::path& file) = nullptr;
  // Must occur exactly once per record and nowhere else in the output, preamble included. It is
  // compared only for rows with a loader, and the file also needs a writer, since the count is
  // taken from the written text.
  std::string_view entry_end = {};
  size_t record_count = 0;  // 0: any but none
  std::string_view first_id = {};
};

// Builds the table by value. The lambdas capture nothing, which is what lets them convert to the
// plain function pointers in the row. Row order does not affect the results, because each test
// builds a database of its own.
std::vector<RealFile> RealFiles() {
  return {
      {.name = "animations",
       .text_file = "actions.txt",
       .list_opening = "\r\nanimations = [\r\n\r\n",
       .preamble_length = 3040,
       .ends = "],\r\n\r\n\r\n]",
       .holds = {"[\"stand\", 0, amf_client_prediction, \r\n"}},
      {.name = "dialogs",
       .text_file = "conversation.txt",
       .prepare = LoadWhole,
       .begins = kDialogsPreamble,
       .ends = "]],\r\n\r\n\r\n]"},
      {.name = "factions",
       .text_file = "factions.txt",
       .begins = kFactionsPreamble,
       .ends = "),\r\n\r\n]",
       .load = [](const fs::path& file) { return RecordsOf(LoadFactions(ConversionContext{}, file, LoadMode::kFull).records); },
       .entry_end = "),\r\n"},
      {.name = "info_pages",
       .text_file = "info_pages.txt",
       .begins = kInfoPagesPreamble,
       .load = [](const fs::path& file) { return RecordsOf(LoadInfoPages(ConversionContext{}, file, LoadMode::kFull).records); },
       .entry_end = "\"),\r\n"},
      {.name = "items",
       .text_file = "item_kinds1.txt",
       .prepare = [](CModuleDatabase& database,
                     const fs::path& module) {
         // The writer gets the faction names alone; the rest of the database stays as constructed.
         database.factions = NamesOf(LoadFactions(ConversionContext{}, module / "factions.txt", LoadMode::kNamesOnly).records);
       },
       .begins = kItemsPreamble,
       .ends = "\r\n]",
       .load = [](const fs::path& file) { return RecordsOf(LoadItems(ConversionContext{}, file, LoadMode::kFull).records); },
       .entry_end = "], \r\n"},
      {.name = "map_icons",
       .text_file = "map_icons.txt",
       .prepare = LoadWhole,
       .quick_string_text = true,
       .begins = kMapIconsPreamble,
       .ends = "),\r\n\r\n]"},
      {.name = "menus",
       .text_file = "menus.txt",
       .prepare = LoadWhole,
       .load = [](const fs::path& file) { return RecordsOf(LoadMenus(ConversionContext{}, file, LoadMode::kNamesOnly).records); },
       .record_count = 267,
       .first_id = "mnu_start_game_0"},
      {.name = "meshes", .text_file = "meshes.txt", .begins = kMeshesPreamble, .ends = "),\r\n\r\n]"},
      {.name = "mission_templates",
       .text_file = "mission_templates.txt",
       .prepare = [](CModuleDatabase& database,
                     const fs::path& module) { database.items = LoadItems(ConversionContext{}, module / "item_kinds1.txt", LoadMode::kFull).records; },
       .quick_string_text = true,
       .list_opening = "mission_templates = [\r\n\r\n",
       .preamble_length = 2022,
       .ends = "\r\n]"},
      {.name = "music",
       .text_file = "music.txt",
       .list_opening = "\r\ntracks = [\r\n\r\n",
       .preamble_length = 746,
       .ends = "),\r\n\r\n]",
       .holds = {"(\"cant_find_this\", \"cant_find_this.ogg\", 0, 0),\r\n"}},
      {.name = "particle_systems",
       .text_file = "particle_systems.txt",
       .begins = kParticleSystemsPreamble,
       .ends = "),\r\n\r\n]",
       .lacks = "(\"psys_"},
      {.name = "parties",
       .text_file = "parties.txt",
       .prepare = LoadWhole,
       .begins = kPartiesPreamble,
       .ends = "),\r\n\r\n]",
       .load = [](const fs::path& file) { return RecordsOf(LoadParties(ConversionContext{}, file, LoadMode::kFull).records); },
       .entry_end = "),\r\n"},
      {.name = "party_templates",
       .text_file = "party_templates.txt",
       .prepare = LoadWhole,
       .begins = kPartyTemplatesPreamble,
       .ends = "]),\r\n\r\n]",
       .load = [](const fs::path& file) { return RecordsOf(LoadPartyTemplates(ConversionContext{}, file, LoadMode::kFull).records); },
       .entry_end = "]),\r\n"},
      {.name = "postfx",
       .text_file = "postfx.txt",
       .list_opening = "\r\npostfx_params = [\r\n\r\n",
       .preamble_length = 1153,
       .ends = "]),\r\n\r\n]",
       .holds = {"(\"default\", 0, 0, ["}},
      {.name = "presentations",
       .text_file = "presentations.txt",
       .prepare = LoadWhole,
       .load = [](const fs::path& file) { return RecordsOf(LoadPresentations(ConversionContext{}, file, LoadMode::kNamesOnly).records); },
       .record_count = 63,
       .first_id = "prsnt_game_credits"},
      {.name = "quests",
       .text_file = "quests.txt",
       .begins = kQuestsPreamble,
       .load = [](const fs::path& file) { return RecordsOf(LoadQuests(ConversionContext{}, file, LoadMode::kFull).records); },
       .entry_end = "\"),\r\n"},
      {.name = "quick_strings",
       .text_file = "quick_strings.txt",
       .load = [](const fs::path& file) { return RecordsOf(LoadQuickStrings(ConversionContext{}, file, LoadMode::kFull).records); }},
      {.name = "scene_props",
       .text_file = "scene_props.txt",
       .prepare = LoadWhole,
       .quick_string_text = true,
       .begins = kScenePropsPreamble,
       .ends = "]),\r\n\r\n]",
       .lacks = "(\"spr_"},
      {.name = "scenes",
       .text_file = "scenes.txt",
       .prepare = LoadWhole,
       .begins = kScenesPreamble,
       .ends = "\r\n),\r\n\r\n]"},
      {.name = "scripts",
       .text_file = "scripts.txt",
       .prepare = [](CModuleDatabase& database,
                     const fs::path& module) {
         // The names come from the same file that the writer converts afterwards, read here in a
         // separate names-only pass.
         database.scripts = NamesOf(LoadScripts(ConversionContext{}, module / "scripts.txt", LoadMode::kNamesOnly).records);
         // A failed load is reported here at its source, and the test goes on to the writer.
         EXPECT_TRUE(database.scripts);
       },
       .quick_string_text = true,
       .list_opening = "scripts = [\r\n\r\n",
       .preamble_length = 1012,
       .ends = "\r\n]"},
      {.name = "simple_triggers",
       .text_file = "simple_triggers.txt",
       .quick_string_text = true,
       .list_opening = "simple_triggers = [\r\n\r\n",
       .preamble_length = 880,
       .ends = "\r\n]"},
      {.name = "skills",
       .text_file = "skills.txt",
       .begins = kSkillsPreamble,
       .load = [](const fs::path& file) { return RecordsOf(LoadSkills(ConversionContext{}, file, LoadMode::kFull).records); },
       .entry_end = "\"),\r\n",
       .record_count = 42},
      {.name = "skins",
       .text_file = "skins.txt",
       .prepare = [](CModuleDatabase& database,
                     const fs::path& module) {
         // Skins are written with the particle system names at hand, so this row reads a second
         // file of the module besides its own.
         database.particle_systems =
             NamesOf(LoadParticleSystems(ConversionContext{}, module / "particle_systems.txt", LoadMode::kNamesOnly).records);
       },
       .list_opening = "\r\nskins = [\r\n\r\n",
       .preamble_length = 1569,
       .ends = "),\r\n\r\n\r\n]",
       .holds = {"(\"man\", 0,\r\n", "(\"woman\", skf_use_morph_key_10,\r\n"}},
      {.name = "sounds",
       .text_file = "sounds.txt",
       .begins = "from header_sounds import *\r\n\r\nsounds = [\r\n\r\n",
       .ends = "]),\r\n\r\n]",
       .holds = {"(\"click\", "}},
      // Its texts hold UTF-8 dashes: the file declares UTF-8 before its list.
      {.name = "strings",
       .text_file = "strings.txt",
       .begins = "# -*- coding: utf-8 -*-\r\nstrings = [\r\n\r\n",
       .ends = "\r\n]",
       .load = [](const fs::path& file) { return RecordsOf(LoadStrings(ConversionContext{}, file, LoadMode::kFull).records); }},
      {.name = "tableau_materials",
       .text_file = "tableau_materials.txt",
       .prepare = LoadWhole,
       .quick_string_text = true,
       .begins = kTableauMaterialsPreamble,
       .ends = "]),\r\n\r\n\r\n]",
       .lacks = "(\"tab_"},
      {.name = "triggers",
       .text_file = "triggers.txt",
       .quick_string_text = true,
       .list_opening = "triggers = [\r\n\r\n",
       .preamble_length = 1575,
       .ends = "\r\n]"},
      {.name = "troops",
       .text_file = "troops.txt",
       .prepare = LoadWhole,
       .begins = kTroopsPreamble,
       .ends = "],\r\n\r\n]",
       .load = [](const fs::path& file) { return RecordsOf(LoadTroops(ConversionContext{}, file, LoadMode::kFull).records); },
       .entry_end = "\r\n],\r\n"},
      {.name = "variables",
       .text_file = "variables.txt",
       .load = [](const fs::path& file) { return RecordsOf(LoadVariables(ConversionContext{}, file, LoadMode::kFull).records); }},
  };
}

// Steps on by one character after each hit, so overlapping matches count too: "aa" occurs twice in
// "aaa". An empty search text would match at every position, which is why the caller skips rows
// without an entry_end.
size_t Occurrences(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// GoogleTest finds this through argument-dependent lookup and prints the row's name instead of the
// bytes of the struct. It must stay in the same namespace as RealFile to be found.
void PrintTo(const RealFile& c, std::ostream* os) { *os << c.name; }

class RealFileTest : public ::testing::TestWithParam<RealFile> {};

// Runs in two halves. The first converts the file with its writer and checks the text; the second
// reads the same file with its loader and compares the record count with the entries in that text.
// Either half is left out when the file has no writer or the row has no loader.
TEST_P(RealFileTest, WrittenAndReadWhole) {
  const RealFile& c = GetParam();
  const fs::path module = test::RealModule();
  // Looks for the row's own file, not just the folder, so an incomplete module skips only the rows
  // whose file is absent.
  if (!fs::exists(module / c.text_file)) GTEST_SKIP() << "real module not found at " << module;
  const ModuleFile* row = FindModuleFile(c.text_file);
  ASSERT_NE(row, nullptr);

  std::string out;
  // Without a writer the output stays empty and the text checks are passed over; only the loader
  // half below applies.
  if (row->writer) {
    CModuleDatabase database;
    // Set before FilePath is asked for the input, which is looked up in this folder.
    database.folder = module;
    // Has to come before the writer runs, since the writer gets the collections through this
    // database.
    if (c.prepare) c.prepare(database, module);
    ConversionContext context;
    context.quick_string_text_mode = c.quick_string_text;
    // When the variable is set, outputs go to that folder and remain there after the run;
    // otherwise they go to the temporary folder of this test.
    const char* keep = std::getenv("ZCE_KEEP_OUTPUT");
    test::TempDir dir;
    const fs::path output = (keep ? fs::path(keep) : dir.path()) / row->python_file;
    ASSERT_TRUE(row->writer(database, context, database.FilePath(c.text_file), output).written);
    // Read while the temporary folder is still in scope, into a string declared outside the block,
    // because the entry count further down needs the text.
    out = test::ReadFile(output);
    EXPECT_TRUE(out.starts_with(c.begins)) << out.substr(0, 200);
    if (!c.list_opening.empty()) {
      // If the opening is absent, find gives npos and the sum wraps around: with a 20-byte opening
      // it becomes 19, which does not equal 3040, so the check still fails.
      EXPECT_EQ(out.find(c.list_opening) + c.list_opening.size(), c.preamble_length);
    }
    // The size test keeps the subtraction from wrapping below zero for outputs under 200
    // characters, where substr would throw instead of showing the text.
    EXPECT_TRUE(out.ends_with(c.ends)) << out.substr(out.size() > 200 ? out.size() - 200 : 0);
    for (std::string_view line : c.holds) {
      EXPECT_NE(out.find(line), std::string::npos) << line;
    }
    if (!c.lacks.empty()) {
      EXPECT_EQ(out.find(c.lacks), std::string::npos);
    }
  }
  // Rows such as animations end here, with only their written text checked.
  if (!c.load) return;
  std::optional<Records> records = c.load(module / c.text_file);
  // Stops before the dereferences below when the loader gave no list.
  ASSERT_TRUE(records);
  EXPECT_GT(records->count, 0u);
  EXPECT_TRUE(records->plain_ids);
  if (!c.entry_end.empty()) {
    // Ties the two halves together: if the loader reads 42 skills, the written file must hold 42
    // entry endings. A record dropped or doubled on one side only shows up here.
    EXPECT_EQ(Occurrences(out, c.entry_end), records->count);
  }
  if (c.record_count) {
    // Rows with a fixed count, such as 267 for menus, also catch records that a loader misses when
    // there is no entry_end to compare with.
    EXPECT_EQ(records->count, c.record_count);
  }
  if (!c.first_id.empty()) {
    EXPECT_EQ(records->first_id, c.first_id);
  }
}

// Names each instance after its row, as in RealModule/RealFileTest.WrittenAndReadWhole/items, so a
// test filter can pick out a single module file.
INSTANTIATE_TEST_SUITE_P(RealModule, RealFileTest, ::testing::ValuesIn(RealFiles()),
                         [](const ::testing::TestParamInfo<RealFile>& info) { return info.param.name; });

}  // namespace
}  // namespace zce
