/*
 * Checks how mission templates, with their spawn records and triggers, are read and printed. The
 * loader and the writer each read the text token by token, and both drop a template that ends
 * inside a declared list. The writer also needs the module's items, to name equipment and to build
 * a list in the preamble, so the length of the preamble depends on the database a test sets up.
 * Later tests deal with the closing marker of consequence blocks and with templates that are
 * damaged or cut off.
 */
#include "files/code/mission_templates.h"

#include <gtest/gtest.h>

#include <string>

#include "files/entities/items.h"
#include "model/database.h"
#include "model/context.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

// With all four disguise items the preamble has its fixed length; a module
// without them gets "pilgrim_disguise = []".
constexpr size_t kPreambleLength = 2022;
// 101 is the length of the disguise line with its four items and 23 that of "pilgrim_disguise =
// []", both with their line end. This gives 2022 - 101 + 23 = 1944, the place where entries begin
// when a module has none of the four.
constexpr size_t kPreambleWithoutItems = kPreambleLength - 101 + 23;

// A full template (items 0 and 9: dropped at load and missing from the
// items); one without spawn records or triggers; one that ends after its
// flags, so it has no mission type.
constexpr std::string_view kMissionTemplates =
    "missionsfile version 1\r\n"
    " 3\r\n"
    "mst_town_visit town_visit 4  -1\r\n"
    "Visiting_the_town \r\n"
    "\r\n"
    "2 0 12288 271 0 1 4  0 3 5 9 \r\n"
    "1 16 1024 0 3 0  \r\n"
    "2\r\n"
    "1.000000 0.000000 100000000.000000  0  1 2133 2 72057594037927937 1 \r\n"
    "-20.000000 0.000000 0.000000  1 31 2 72057594037927937 0  0 \r\n"
    "\r\n"
    "mst_empty empty 0  5\r\n"
    "Nothing \r\n"
    "\r\n"
    "0\r\n"
    "0\r\n"
    "\r\n"
    "mst_short short 8\r\n";

// The two records are numbered 3 and 5 although they are the first and second in the list, so
// equipment is named correctly only if it is looked up by index and not by position.
std::unique_ptr<RecordList<CModuleItem>> SomeItems() {
  auto items = std::make_unique<RecordList<CModuleItem>>();
  for (auto [index, id] : {std::pair{3, "itm_shield"}, std::pair{5, "itm_sword"}}) {
    auto item = std::make_unique<CModuleItem>();
    item->index = index;
    item->id = id;
    items->Append(std::move(item));
  }
  return items;
}

TEST(LoadMissionTemplates, Fields) {
  test::TempDir dir;
  auto missions =
      LoadMissionTemplates(ConversionContext{}, dir.Write("mission_templates.txt", kMissionTemplates), LoadMode::kFull);
  ASSERT_TRUE(missions);
  ASSERT_EQ(missions->size(), 3u);
  const CModuleMissionTemplate& visit = (*missions)[0];
  EXPECT_EQ(visit.id, "town_visit");
  EXPECT_EQ(visit.flags, 4);
  EXPECT_EQ(visit.mission_type, -1);
  EXPECT_EQ(visit.description, "Visiting_the_town");
  ASSERT_TRUE(visit.spawn_records);
  ASSERT_EQ(visit.spawn_records->size(), 2u);
  const CModuleSpawnRecord& spawn = (*visit.spawn_records)[0];
  EXPECT_EQ(spawn.spawn_flags, 12288);
  EXPECT_EQ(spawn.alter_flags, 271);
  EXPECT_EQ(spawn.troop_count, 1);
  ASSERT_TRUE(spawn.equipment);
  // The line lists 0, 3, 5 and 9. Number 9 survives loading, which does not consult the items, and
  // is left out only when printing.
  ASSERT_EQ(spawn.equipment->size(), 3u);  // item 0 dropped
  EXPECT_EQ((*spawn.equipment)[0].index, 3);
  const CModuleSpawnRecord& second = (*visit.spawn_records)[1];
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(second.entry_number, 1);
  EXPECT_EQ(second.troop_count, 3);
  // An equipment count of zero gives a null list, as zero spawn records and zero triggers do
  // below.
  EXPECT_FALSE(second.equipment);
  ASSERT_TRUE(visit.triggers);
  ASSERT_EQ(visit.triggers->size(), 2u);
  EXPECT_EQ((*visit.triggers)[1].index, 1);
  // -20 is exact in a float, so a plain comparison will do.
  EXPECT_EQ((*visit.triggers)[1].check_interval, -20.0f);

  const CModuleMissionTemplate& empty = (*missions)[1];
  EXPECT_EQ(empty.index, 1);
  EXPECT_EQ(empty.mission_type, 5);
  EXPECT_FALSE(empty.spawn_records);
  EXPECT_FALSE(empty.triggers);
  EXPECT_EQ((*missions)[2].flags, 8);
  // The text stops before the mission type, which keeps its default of -1. The template itself is
  // kept, since it was not cut inside a list it had declared.
  EXPECT_EQ((*missions)[2].mission_type, -1);
}

TEST(LoadMissionTemplates, CutShortTemplateIsDropped) {
  test::TempDir dir;
  struct Case {
    const char* name;
    const char* tail;
  } cases[] = {
      {"spawn records", "mst_cut cut 0 -1 Cut 2  0 0 0 0 1 0 "},
      {"triggers", "mst_cut cut 0 -1 Cut 0 2  1.0 0.0 0.0 0 0 "},
  };
  for (const Case& c : cases) {
    // The kept template has its fields on one line, where other samples spread them over several:
    // line ends do not matter here. Each tail announces two entries and supplies one, so the
    // second template is dropped while the first stays.
    std::string text = "missionsfile version 1\r\n2\r\nmst_kept kept 0 -1 Kept 0 0 \r\n";
    text += c.tail;
    auto missions =
        LoadMissionTemplates(ConversionContext{}, dir.Write("mission_templates.txt", text), LoadMode::kFull);
    ASSERT_TRUE(missions) << c.name;
    ASSERT_EQ(missions->size(), 1u) << c.name;
    EXPECT_EQ((*missions)[0].id, "kept") << c.name;
  }
}

// Combined names win over single bits: 271 is 15 + 256, the four weapon bits under one name plus
// the horse, while the lowest bit alone is af_override_weapon_0. Unlike menu flags, an unnamed bit
// is not added as a remainder: 1 | 1024 prints as 1025 and the name for 1 is lost.
TEST(MissionTemplateFlags, Text) {
  struct Case {
    int32_t spawn_flags;
    const char* spawn_text;
    int32_t alter_flags;
    const char* alter_text;
  } cases[] = {
      {0, "0", 0, "0"},
      {12288, "mtef_team_0|mtef_team_1", 271, "af_override_weapons|af_override_horse"},
      {1536, "mtef_no_companions|mtef_no_regulars", 1024, "1024"},
      // Bits without a name keep the whole value as a number.
      {65536 | 32, "65568", 1 | 1024, "1025"},
      {0x40000000, "1073741824", 268435457, "af_override_weapon_0|af_require_civilian"},
      {-1, "4294967295", 0, "0"},
      {16, "mtef_visitor_source", -1, "4294967295"},
      {0, "0", 511,
       "af_override_weapons|af_override_head|af_override_body|af_override_foot|af_override_gloves|af_override_horse"},
  };
  for (const Case& c : cases) {
    CModuleSpawnRecord spawn;
    spawn.spawn_flags = c.spawn_flags;
    spawn.alter_flags = c.alter_flags;
    EXPECT_EQ(SpawnFlagsText(spawn), c.spawn_text) << c.spawn_flags;
    EXPECT_EQ(AlterFlagsText(spawn), c.alter_text) << c.alter_flags;
  }
}

TEST(WriteMissionTemplates, Entries) {
  ConversionContext context;
  test::TempDir dir;
  CModuleDatabase database;
  database.folder = dir.path();
  database.items = SomeItems();
  const std::filesystem::path input = dir.Write("mission_templates.txt", kMissionTemplates);
  ASSERT_TRUE(WriteMissionTemplates(database, context, input, dir.path() / "module_mission_templates.py"));
  std::string out = test::ReadFile(dir.path() / "module_mission_templates.py");
  ASSERT_GT(out.size(), kPreambleWithoutItems);
  // The 25 characters before the cut are the end of the preamble, which proves that the computed
  // length fits.
  EXPECT_EQ(out.substr(kPreambleWithoutItems - 25, 25), "mission_templates = [\r\n\r\n");
  // Item 9 is absent from the equipment because the module has no such item. Among the trigger
  // times, 100000000 prints as ti_once and -20 as ti_after_mission_start, while other values stay
  // plain numbers. The description keeps its underscores, and the template that ended after its
  // flags gets an empty description and empty lists.
  EXPECT_EQ(out.substr(kPreambleWithoutItems),
            "(\r\n\"town_visit\", 4, -1, \r\n\"Visiting_the_town\",\r\n["
            "(0, mtef_team_0|mtef_team_1, af_override_weapons|af_override_horse, 0, 1, [itm_shield, itm_sword]),\r\n"
            "(1, mtef_visitor_source, 1024, 0, 3, []),\r\n"
            "],\r\n[\r\n"
            "    (1.000000, 0.000000, ti_once, \r\n    [\r\n"
            "    ],\r\n    [\r\n"
            "        (assign, reg1, 1),\r\n"
            "    ]),\r\n\r\n"
            "    (ti_after_mission_start, 0.000000, 0.000000, \r\n    [\r\n"
            "        (eq, reg1, 0),\r\n"
            "    ],\r\n    [\r\n"
            "    ]),\r\n\r\n"
            "\r\n],),\r\n\r\n"
            "(\r\n\"empty\", 0, 5, \r\n\"Nothing\",\r\n[],\r\n[\r\n\r\n],),\r\n\r\n"
            "(\r\n\"short\", 8, -1, \r\n\"\",\r\n[],\r\n[\r\n\r\n],),\r\n\r\n"
            "\r\n]");
}

// The compiler ends each consequence block with (neg|ge, -1, N), N the
// trigger's index: only that exact final operation is left out.
TEST(WriteMissionTemplates, TriggerMarkerLeftOut) {
  ConversionContext context;
  test::TempDir dir;
  CModuleDatabase database;
  database.folder = dir.path();
  // Each trigger has no conditions and one or two consequences. The opcode 2147483678 is 2^31 +
  // 30, printed as neg|ge. The four triggers have the indices 0 to 3, and only the first ends with
  // the exact pair -1 and its own index.
  const std::filesystem::path input = dir.Write("mission_templates.txt",
      "missionsfile version 1\r\n 1\r\n"
      "mst_m m 0  -1\r\nM \r\n\r\n0\r\n4\r\n"
      "1.0 0.0 0.0  0  2 2133 2 72057594037927937 1 2147483678 2 -1 0 \r\n"  // marker 0: left out
      "1.0 0.0 0.0  0  1 2147483678 2 -1 0 \r\n"                              // index 1, not its marker
      "1.0 0.0 0.0  0  1 2147483678 3 -1 2 0 \r\n"                            // three operands
      "1.0 0.0 0.0  0  2 2147483678 2 -1 3 2133 2 72057594037927937 1 \r\n"  // not the last operation
      "\r\n");
  ASSERT_TRUE(WriteMissionTemplates(database, context, input, dir.path() / "out.py"));
  const std::string out = test::ReadFile(dir.path() / "out.py").substr(kPreambleWithoutItems);
  // Only the first trigger can match, with nothing after its assignment; in the last one the
  // assignment follows another operation. With the first marker known to be gone, the (neg|ge, -1,
  // 0) sought next must come from the second trigger.
  EXPECT_NE(out.find("    [\r\n        (assign, reg1, 1),\r\n    ]),"), std::string::npos) << out;
  EXPECT_NE(out.find("(neg|ge, -1, 0),"), std::string::npos) << out;
  EXPECT_NE(out.find("(neg|ge, -1, 2, 0),"), std::string::npos) << out;
  EXPECT_NE(out.find("(neg|ge, -1, 3),\r\n        (assign, reg1, 1),"), std::string::npos) << out;
}

// The preamble's disguise list names only the items the module has.
TEST(WriteMissionTemplates, DisguiseListNamesItemsThatExist) {
  ConversionContext context;
  test::TempDir dir;
  const auto items_named = [](std::vector<const char*> ids) {
    auto items = std::make_unique<RecordList<CModuleItem>>();
    int32_t index = 0;
    for (const char* id : ids) {
      auto item = std::make_unique<CModuleItem>();
      // Indices follow the order of the names given, which the cases deliberately make differ from
      // the order of the printed list.
      item->index = index++;
      item->id = id;
      items->Append(std::move(item));
    }
    return items;
  };
  // The printed order is fixed, whatever the order of the items. The last name is preceded by a
  // comma and a space, earlier ones by a comma alone, so a list of two has just the wider
  // separator.
  const std::pair<std::vector<const char*>, std::string> cases[] = {
      {{"itm_throwing_daggers", "itm_pilgrim_disguise", "itm_practice_staff", "itm_pilgrim_hood"},
       "pilgrim_disguise = [itm_pilgrim_hood,itm_pilgrim_disguise,itm_practice_staff, itm_throwing_daggers]\r\n"},
      {{"itm_practice_staff", "itm_pilgrim_hood"}, "pilgrim_disguise = [itm_pilgrim_hood, itm_practice_staff]\r\n"},
      {{"itm_sword"}, "pilgrim_disguise = []\r\n"},
      {{}, "pilgrim_disguise = []\r\n"},
  };
  for (const auto& [ids, line] : cases) {
    CModuleDatabase database;
    database.folder = dir.path();
    // With no names the items stay null, which must give the same empty list as items that do not
    // match.
    if (!ids.empty()) database.items = items_named(ids);
    const std::filesystem::path input = dir.Write("mission_templates.txt", "missionsfile version 1\r\n 0\r\n");
    ASSERT_TRUE(WriteMissionTemplates(database, context, input, dir.path() / "out.py"));
    const std::string out = test::ReadFile(dir.path() / "out.py");
    // The text around the line is part of the search, so extra names or a second list line would
    // not go unnoticed.
    EXPECT_NE(out.find("\r\n\r\n" + line + "af_castle_lord = "), std::string::npos) << line;
  }
}

// Takes the expected error line from the block reader itself, so the test below fixes where the
// line appears and not how it is worded.
std::string DamagedBlockLine(std::string_view text) {
  TokenCursor cursor = TokenCursor::Borrow(text);
  return BlockErrorLine(ReadBlock(cursor, BlockKeep::kCheck).error, 2);
}

// A template is printed as it is read: one with a block that cannot be read
// is taken back and printed again with the block's error line in its place,
// and one the file ends inside is left out.
TEST(WriteMissionTemplates, TakenBackWhenDamagedOrCut) {
  ConversionContext context;
  test::TempDir dir;
  CModuleDatabase database;
  database.folder = dir.path();
  // The first template's conditions fail at their second operation, whose parameter count is x;
  // the consequences after it are still read. The second is intact. The third announces two
  // triggers and the file ends after one.
  const std::filesystem::path input = dir.Write("mission_templates.txt",
      "missionsfile version 1\r\n 3\r\n"
      "mst_damaged damaged 0  -1\r\nD \r\n\r\n0\r\n1\r\n"
      "1.0 0.0 0.0  2 2133 2 72057594037927937 1 2133 x \r\n 1 2133 2 72057594037927937 1 \r\n"
      "mst_after after 0  -1\r\nA \r\n\r\n0\r\n1\r\n"
      "1.0 0.0 0.0  1 2133 2 72057594037927937 1 0 \r\n"
      "mst_cut cut 0  -1\r\nC \r\n\r\n0\r\n2\r\n"
      "1.0 0.0 0.0  1 2133 2 72057594037927937 1 0 \r\n");
  const WriteResult written = WriteMissionTemplates(database, context, input, dir.path() / "out.py");
  // The result counts as a success although the report holds entries: damaged records do not stop
  // the writing.
  ASSERT_TRUE(written);
  const LoadFailure& report = written.report;
  const std::string out = test::ReadFile(dir.path() / "out.py").substr(kPreambleWithoutItems);
  EXPECT_EQ(out.substr(0, out.find("(\r\n\"after\"")),
            "(\r\n\"damaged\", 0, -1, \r\n\"D\",\r\n[],\r\n[\r\n"
            "    (1.000000, 0.000000, 0.000000, \r\n    [\r\n" +
                DamagedBlockLine("2 2133 2 72057594037927937 1 2133 x") +
                "    ],\r\n    [\r\n"
                "        (assign, reg1, 1),\r\n"
                "    ]),\r\n\r\n"
                "\r\n],),\r\n\r\n");
  // The output ends with the intact template, so nothing of the cut one was left behind after it.
  EXPECT_TRUE(out.ends_with("(assign, reg1, 1),\r\n    ],\r\n    [\r\n    ]),\r\n\r\n\r\n],),\r\n\r\n\r\n]")) << out;
  EXPECT_EQ(out.find("cut"), std::string::npos) << out;
  ASSERT_EQ(report.records.size(), 2u) << testing::PrintToString(report.Lines());
  // Records are counted from 1 here: this is the damaged template, the first in the file.
  EXPECT_EQ(report.records[0].record, 1);
  EXPECT_EQ(report.records[1].reason, "ends before all its fields");
}

}  // namespace
}  // namespace zce
