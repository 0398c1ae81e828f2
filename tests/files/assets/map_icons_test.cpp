/*
 * Checks map icon loading in both modes and the writing of module_map_icons.py, including scale
 * names, sound references and triggers. Input goes through a temporary folder, and sounds are put
 * into the database by hand because the writer looks up their identifiers there.
 */
#include "files/assets/map_icons.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/context.h"
#include "tests/codec/codec_fixture.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using codec_test::AddRecord;

// Length of the fixed text before the first entry; it must stay equal to the size of
// kMapIconsPreamble.
constexpr size_t kPreambleLength = 906;

// The count exceeds the records; what is left at the end holds no token.
constexpr std::string_view kMapIcons =
    "map_icons_file version 1\r\n"
    "4\r\n"
    "player 0 player 0.150000 17 0.150000 0.173000 0.000000 0\r\n"
    "\r\n"
    "\r\n"
    "town 3 map_town_a 0.300000 5 0.000000 0.000000 0.000000 0\r\n"
    "\r\n"
    "\r\n"
    "camp 2 camp_tent 0.310000 99 0.0 0.1 0.2 2\r\n"
    "-5.000000 1 2133 2 72057594037927937 1 \r\n"
    "1.000000 0 \r\n"
    "\r\n"
    "\r\n"
    "  \r\n";

TEST(MapIcons, ScaleText) {
  struct Case {
    float scale;
    const char* text;
  } cases[] = {
      {0.3f, "banner_scale"}, {0.15f, "avatar_scale"}, {0.31f, "0.310000"},
      {0.3000005f, "banner_scale"}, {0.302f, "0.302000"}, {0.0f, "0.000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(MapIconScaleText(c.scale), c.text) << c.scale;
}

TEST(MapIcons, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("map_icons.txt", kMapIcons);
  auto names = LoadMapIcons(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  // The file declares 4 icons, but the blank remainder yields no fourth record.
  ASSERT_EQ(names->size(), 3u);
  EXPECT_EQ((*names)[0].id, "icon_player");
  EXPECT_EQ((*names)[1].id, "icon_town");
  EXPECT_EQ((*names)[2].id, "icon_camp");
  EXPECT_EQ((*names)[2].index, 2);
  // Names-only loading fills the id, with its icon_ prefix, and leaves the plain name empty.
  EXPECT_TRUE((*names)[1].name.empty());

  auto full = LoadMapIcons(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 3u);
  const CModuleMapIcon& camp = (*full)[2];
  EXPECT_EQ(camp.id, "icon_camp");
  EXPECT_EQ(camp.name, "camp");
  EXPECT_EQ(camp.flags, 2);
  EXPECT_EQ(camp.mesh, "camp_tent");
  EXPECT_EQ(camp.sound, 99);
  EXPECT_FLOAT_EQ(camp.offset_z, 0.2f);
  ASSERT_TRUE(camp.triggers);
  // The second trigger has no statements but still counts as one. An icon with a trigger count of
  // 0, like the first, has no list.
  ASSERT_EQ(camp.triggers->size(), 2u);
  EXPECT_FLOAT_EQ((*camp.triggers)[1].interval, 1.0f);
  EXPECT_FALSE((*full)[0].triggers);
}

TEST(WriteMapIcons, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("map_icons.txt", kMapIcons);
  CModuleDatabase database;
  database.folder = dir.path();
  // Three sound cases meet here: 17 has an identifier and is written by it, 5 has a record without
  // one and keeps its number, and 99 has no record and becomes 0.
  AddRecord(database.sounds, 17, "snd_footstep");
  AddRecord(database.sounds, 5, "");  // kept without identifier: its number
  ASSERT_TRUE(WriteMapIcons(database, context, database.FilePath("map_icons.txt"), dir.path() / "module_map_icons.py"));
  std::string out = test::ReadFile(dir.path() / "module_map_icons.py");
  ASSERT_GT(out.size(), kPreambleLength);
  EXPECT_EQ(out.substr(0, kPreambleLength), kMapIconsPreamble);
  // The operand 72057594037927937 is 2^56 + 1 and prints as reg1. Flags 3 split into mcn_no_shadow
  // and a remaining 2. The second trigger follows the first on the same line, which the exact
  // comparison keeps fixed.
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"player\", 0, \"player\", avatar_scale, snd_footstep, 0.150000, 0.173000, 0.000000),\r\n"
            "(\"town\", mcn_no_shadow|2, \"map_town_a\", banner_scale, 5, 0.000000, 0.000000, 0.000000),\r\n"
            "(\"camp\", 2, \"camp_tent\", 0.310000, 0, 0.000000, 0.100000, 0.200000,\r\n"
            "[\r\n"
            "    (ti_simulate_battle,\r\n"
            "    [\r\n"
            "        (assign, reg1, 1),\r\n"
            "    ]),    (1.000000,\r\n"
            "    [\r\n"
            "    ]),\r\n"
            "]),\r\n"
            "\r\n]");
}

// With no sounds loaded, 17 cannot be resolved and turns into 0. The offsets given as 0 0 0 are
// left out, whereas those of town, given as 0.000000, are written.
TEST(WriteMapIcons, WithoutSoundsEverySoundIsZero) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("map_icons.txt", "map_icons_file version 1\r\n1\r\nfort 1 fort_a 1.5 17 0 0 0 0\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteMapIcons(database, context, database.FilePath("map_icons.txt"), dir.path() / "module_map_icons.py"));
  EXPECT_EQ(test::ReadFile(dir.path() / "module_map_icons.py").substr(kPreambleLength),
            "(\"fort\", mcn_no_shadow, \"fort_a\", 1.500000, 0),\r\n\r\n]");
}

}  // namespace
}  // namespace zce
