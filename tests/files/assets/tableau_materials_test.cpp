/*
 * Checks how tableau materials are read from text and printed as Python entries with their
 * operation blocks. The same text feeds the loader and the writer, so lines that stop early show
 * both the defaults left in the record and how these print. A last test damages a block to show
 * what takes the place of its operations.
 */
#include "files/assets/tableau_materials.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/context.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

// Length of the fixed text before the first entry. The tests cut the output here, so it has to
// change together with kTableauMaterialsPreamble.
constexpr size_t kPreambleLength = 1534;

// A line of blanks makes no record but uses a unit of the count, so the last
// line lies beyond it.
constexpr std::string_view kTableaus =
    "4\r\n"
    "tab_game_inventory_window 5 tableau_with_transparency 1024 1024 0 0 180 270 "
    "4 4 0 31 2 1 0 2133 2 72057594037927937 5 3 0 \r\n"
    "   \r\n"
    "tab_banner_a 0 tableau_banner 85 200 -10 -20 30 40\r\n"
    "tab_bare\r\n"
    "tab_beyond 0 x 1 1 0 0 1 1 0\r\n";

TEST(TableauMaterials, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("tableau_materials.txt", kTableaus);
  auto names = LoadTableauMaterials(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 3u);
  EXPECT_EQ((*names)[0].id, "tab_game_inventory_window");
  EXPECT_EQ((*names)[1].id, "tab_banner_a");
  // The blank line before it used a unit of the count but no index.
  EXPECT_EQ((*names)[1].index, 1);
  EXPECT_EQ((*names)[2].id, "tab_bare");
  EXPECT_FALSE((*names)[0].operations);

  auto full = LoadTableauMaterials(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 3u);
  const CModuleTableauMaterial& inventory = (*full)[0];
  EXPECT_EQ(inventory.flags, 5);
  EXPECT_EQ(inventory.sample_material, "tableau_with_transparency");
  EXPECT_EQ(inventory.mesh_max_y, 270);
  // The line gives 4 operations, each as opcode, parameter count and parameters: "31 2 1 0" is
  // (eq, 1, 0). The parameter 72057594037927937 is 2^56 + 1, which prints as reg1.
  ASSERT_TRUE(inventory.operations);
  EXPECT_EQ(inventory.operations->size(), 4u);
  EXPECT_EQ((*full)[1].mesh_min_y, -20);
  // This line ends before its operation count, so the block stays null.
  EXPECT_FALSE((*full)[1].operations);
}

TEST(WriteTableauMaterials, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("tableau_materials.txt", kTableaus);
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteTableauMaterials(database, context, database.FilePath("tableau_materials.txt"), dir.path() / "module_tableau_materials.py"));
  std::string out = test::ReadFile(dir.path() / "module_tableau_materials.py");
  // substr throws when its start lies past the end, so a short output must stop the test here.
  ASSERT_GT(out.size(), kPreambleLength);
  EXPECT_EQ(out.substr(0, kPreambleLength), kTableauMaterialsPreamble);
  // A record without operations has an empty block.
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"game_inventory_window\", 5, \"tableau_with_transparency\", 1024, 1024, 0, 0, 180, 270,\r\n"
            "[\r\n"
            "    (try_begin),\r\n"
            "        (eq, 1, 0),\r\n"
            "        (assign, reg1, 5),\r\n"
            "    (try_end),\r\n"
            "]),\r\n\r\n"
            "(\"banner_a\", 0, \"tableau_banner\", 85, 200, -10, -20, 30, 40,\r\n"
            "[\r\n"
            "]),\r\n\r\n"
            "(\"bare\", 0, \"\", 0, 0, 0, 0, 0, 0,\r\n"
            "[\r\n"
            "]),\r\n\r\n"
            "\r\n]");
}

TEST(WriteTableauMaterials, BrokenBlockPrintsAComment) {
  ConversionContext context;
  test::TempDir dir;
  // The second operation announces 3 parameters and the line holds one. The first, (2133 with 1
  // and 5), reads well but is not printed either: the error line replaces the whole block.
  dir.Write("tableau_materials.txt", "1\r\ntab_a 0 m 1 1 0 0 1 1 2 2133 2 1 5 2133 3 1\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteTableauMaterials(database, context, database.FilePath("tableau_materials.txt"), dir.path() / "module_tableau_materials.py"));
  EXPECT_EQ(test::ReadFile(dir.path() / "module_tableau_materials.py").substr(kPreambleLength),
            "(\"a\", 0, \"m\", 1, 1, 0, 0, 1, 1,\r\n"
            "[\r\n"
            "    # Error found on line 2: Invalid Operation - Lack of Parameters\r\n"
            "]),\r\n\r\n"
            "\r\n]");
}

}  // namespace
}  // namespace zce
