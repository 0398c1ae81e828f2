/*
 * Checks scene records, whose passage and chest lists hold numbers that refer to other scenes and
 * to troops. The loader keeps these numbers as they are. The writer looks them up in the
 * collections of the database, so a test that expects names has to fill those collections before
 * it writes. Other tests cover the four-line record layout, which decides where names-only mode
 * finds each record, and list counts larger than the text.
 */
#include "files/assets/scenes.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/context.h"
#include "tests/codec/codec_fixture.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using codec_test::AddRecord;

// Bytes of fixed text before the first scene; the output tests compare records from here on.
constexpr size_t kPreambleLength = 2389;

// Four lines a record. The third record is four empty lines: it still takes
// an index. The last one stops after its mesh.
constexpr std::string_view kScenes =
    "scenesfile version 1\r\n"
    " 4\r\n"
    "scn_town_1_center town_1_center 768 none none 0.000000 0.000000 100.000000 100.000000 -0.500000 "
    "0x0000000030015f2b000350d4000011a4000017ee000054af \r\n"
    "  3 1 100000 7 \r\n"
    "  2 0 5 \r\n"
    " outer_terrain_town \r\n"
    "scn_tavern tavern 66305 interior_tavern bo_interior_tavern -100.000000 -100.000000 100.000000 100.000000 "
    "-100.000000 0 \r\n"
    "  0 \r\n"
    "  1 1 \r\n"
    " 0 \r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "scn_cut cut 0 none\r\n";

// Names are used just when they cover the whole value: 0x10300 is 0x300 plus one unnamed bit, so
// even the two known bits end up in the number 66304. The field is unsigned, and the top bit
// prints as 2147483648.
TEST(Scenes, FlagText) {
  struct Case {
    uint32_t flags;
    const char* text;
  } cases[] = {
      {0x300, "sf_generate|sf_randomize"},
      {0x10300, "66304"},  // one bit without a name
      {0, "0"},
      {0x1001, "sf_indoors|sf_muddy_water"},
      {0x80000000u, "2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneFlagText(c.flags), c.text) << c.flags;
}

// Both modes have to agree on the indexes, because passages refer to scenes by index.
TEST(Scenes, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("scenes.txt", kScenes);

  auto names = LoadScenes(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 4u);
  EXPECT_EQ((*names)[0].id, "scn_town_1_center");
  EXPECT_EQ((*names)[1].id, "scn_tavern");
  // The empty record keeps its place. If it were skipped, scn_cut would move from index 3 to 2 and
  // references to it would point elsewhere.
  EXPECT_EQ((*names)[2].id, "");
  EXPECT_EQ((*names)[3].id, "scn_cut");
  EXPECT_EQ((*names)[3].index, 3);
  EXPECT_TRUE((*names)[0].name.empty());

  auto full = LoadScenes(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 4u);
  const CModuleScene& town = (*full)[0];
  EXPECT_EQ(town.name, "town_1_center");
  EXPECT_EQ(town.flags, 768u);
  EXPECT_FLOAT_EQ(town.water_level, -0.5f);
  // The first number on the line is the count, so "3 1 100000 7" gives three passages. They are
  // stored unchecked, even 7, which matches no scene in the file.
  EXPECT_EQ(town.passages, (std::vector<int32_t>{1, 100000, 7}));
  EXPECT_EQ(town.chest_troops, (std::vector<int32_t>{0, 5}));
  EXPECT_EQ(town.outer_terrain, "outer_terrain_town");
  // A passage count of 0 reads the chest count from the next token.
  const CModuleScene& tavern = (*full)[1];
  // The lines "0" and "1 1" give no passages and one chest troop, number 1.
  EXPECT_TRUE(tavern.passages.empty());
  EXPECT_EQ(tavern.chest_troops, (std::vector<int32_t>{1}));
  EXPECT_EQ(tavern.outer_terrain, "0");
  EXPECT_EQ((*full)[2].id, "");
  EXPECT_EQ((*full)[3].mesh, "none");
  EXPECT_TRUE((*full)[3].body.empty());
}

// Four lines make a record here, so the id is all there is on the first line. Reading on to the
// next blank would run past the line break. The second record starts with a blank, which ends its
// id before it begins.
TEST(Scenes, NamesOnlyIdStopsAtTheLineBreak) {
  test::TempDir dir;
  std::filesystem::path path =
      dir.Write("scenes.txt", "scenesfile version 1\r\n2\r\nscn_lone\r\n 0\r\n 0\r\n 0\r\n scn_x x 0\r\n\r\n\r\n\r\n");
  auto names = LoadScenes(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 2u);
  EXPECT_EQ((*names)[0].id, "scn_lone");  // as a full load reads it
  EXPECT_EQ((*names)[1].id, "");          // starts with a blank
  auto full = LoadScenes(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  EXPECT_EQ((*full)[0].id, "scn_lone");
}

// The two inputs put a too large count in different places: first slightly too large, then the
// largest 32-bit value.
TEST(Scenes, ListCountBeyondTheRecordIsCut) {
  test::TempDir dir;
  // Numbers missing from a list read as 0; a huge count is not allocated.
  auto full = LoadScenes(ConversionContext{},
                         dir.Write("scenes.txt",
                                   "scenesfile version 1\r\n1\r\n"
                                   "scn_a a 0 none none 0 0 1 1 0 0 \r\n 3 4 \r\n 2147483647 \r\n x\r\n"),
                         LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 1u);
  // The count 3 takes 4, then 2147483647 from the chest line, then x, which reads as 0. Nothing is
  // left for the chest list or the outer terrain, so both stay empty.
  EXPECT_EQ((*full)[0].passages, (std::vector<int32_t>{4, 2147483647, 0}));
  EXPECT_TRUE((*full)[0].chest_troops.empty());
  EXPECT_TRUE((*full)[0].outer_terrain.empty());

  auto huge = LoadScenes(ConversionContext{},
                         dir.Write("scenes.txt",
                                   "scenesfile version 1\r\n1\r\n"
                                   "scn_a a 0 none none 0 0 1 1 0 0 \r\n 2147483647 1 \r\n 0 \r\n 0\r\n"),
                         LoadMode::kFull);
  ASSERT_TRUE(huge);
  ASSERT_EQ(huge->size(), 1u);
  // The limit only has to be far below the claimed count; the one number present must still come
  // first.
  EXPECT_LE((*huge)[0].passages.size(), 100u);
  EXPECT_EQ((*huge)[0].passages.front(), 1);
}

// Needs scene and troop names in the database to turn the numbers into text. Without a troop
// record a chest entry prints nothing, as the tavern's troop 1 shows.
TEST(WriteScenes, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("scenes.txt", kScenes);
  CModuleDatabase database;
  database.folder = dir.path();
  // Passage numbers are resolved against this collection, so it is filled from the same file
  // before the write. Passage 1 then prints as tavern, while 100000 prints as exit without any
  // record.
  database.scenes = NamesOf(LoadScenes(ConversionContext{}, dir.path() / "scenes.txt", LoadMode::kNamesOnly).records);
  // The troops sit at indexes 0 and 5 to match the town's chest list; the gap between them is left
  // without a named troop.
  AddRecord(database.troops, 0, "trp_player");
  AddRecord(database.troops, 5, "trp_guard");
  ASSERT_TRUE(WriteScenes(database, context, database.FilePath("scenes.txt"), dir.path() / "module_scenes.py"));
  std::string out = test::ReadFile(dir.path() / "module_scenes.py");
  ASSERT_GT(out.size(), kPreambleLength);
  EXPECT_EQ(out.substr(0, kPreambleLength), kScenesPreamble);
  // Passage 7 names no scene: nothing is printed for it and the separator of
  // the one before it stays.
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"town_1_center\", sf_generate|sf_randomize, \"none\", \"none\", (0.000000, 0.000000), "
            "(100.000000, 100.000000), -0.500000, \"0x0000000030015f2b000350d4000011a4000017ee000054af\",\r\n"
            "    [\"tavern\", \"exit\", ],\r\n"
            "    [\"player\", \"guard\"],\r\n"
            "  \"outer_terrain_town\"\r\n"
            "),\r\n"
            "(\"tavern\", 66305, \"interior_tavern\", \"bo_interior_tavern\", (-100.000000, -100.000000), "
            "(100.000000, 100.000000), -100.000000, \"0\",\r\n"
            "    [],\r\n"
            "    []\r\n"
            "),\r\n"
            "(\"\", 0, \"\", \"\", (0.000000, 0.000000), (0.000000, 0.000000), 0.000000, \"\",\r\n"
            "    [],\r\n"
            "    []\r\n"
            "),\r\n"
            "(\"cut\", 0, \"none\", \"\", (0.000000, 0.000000), (0.000000, 0.000000), 0.000000, \"\",\r\n"
            "    [],\r\n"
            "    []\r\n"
            "),\r\n"
            "\r\n]");
}

// With no scenes or troops loaded, passage 0 and chest troop 0 print nothing, although the file
// itself holds a scene 0. The separator after exit stays, because a second passage follows it in
// the list.
TEST(WriteScenes, WithoutCollectionsOnlyExitIsNamed) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("scenes.txt",
            "scenesfile version 1\r\n1\r\n"
            "scn_a a 1 m b 0 0 1 1 0 0 \r\n 2 100000 0 \r\n 1 0 \r\n 0\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteScenes(database, context, database.FilePath("scenes.txt"), dir.path() / "module_scenes.py"));
  std::string out = test::ReadFile(dir.path() / "module_scenes.py");
  // An outer terrain of 0 is left out, so the chest list is the last field and has no comma after
  // it.
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"a\", sf_indoors, \"m\", \"b\", (0.000000, 0.000000), (1.000000, 1.000000), 0.000000, \"0\",\r\n"
            "    [\"exit\", ],\r\n"
            "    []\r\n"
            "),\r\n"
            "\r\n]");
}

}  // namespace
}  // namespace zce
