/*
 * Checks mesh loading in both modes, the text of the mesh modifier and the writing of
 * module_meshes.py. One shared input drives loading and writing, so its blank line and its
 * cut-short record show up both in the records and in the output.
 */
#include "files/assets/meshes.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/context.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

// Length of the fixed text before the first entry, which must match the size of kMeshesPreamble.
constexpr size_t kPreambleLength = 1329;

// Count 5: an empty line in the middle uses one unit of the count and no
// index, so the last line lies beyond the count.
constexpr std::string_view kMeshes =
    "5\r\n"
    "mesh_pic_arms 0 pic_arms 0 0 0 0 0 0 1 1 1\r\n"
    "\r\n"
    "mesh_banner_a 3 banner_a 0.5 -1 2.25 90 0 -45.5 1 1.5 1\r\n"
    "mesh_ring 2 ring_b 0 0 0 0 0 0 1 1 1\r\n"
    "mesh_lone\r\n"
    "mesh_beyond 0 beyond 0 0 0 0 0 0 1 1 1\r\n";

TEST(Meshes, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("meshes.txt", kMeshes);

  auto names = LoadMeshes(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 4u);
  // Names-only loading takes the text up to the first blank as the id, so mesh_lone, which has no
  // blank after it, ends up empty.
  const char* ids[] = {"mesh_pic_arms", "mesh_banner_a", "mesh_ring", ""};  // no blank: no id
  for (size_t i = 0; i < 4; ++i) {
    // Indexes stay consecutive across the empty line: banner_a is on the third line after the
    // count but has index 1.
    EXPECT_EQ((*names)[i].index, static_cast<int32_t>(i));
    EXPECT_EQ((*names)[i].id, ids[i]);
    EXPECT_TRUE((*names)[i].resource.empty());
  }

  auto full = LoadMeshes(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 4u);
  const CModuleMesh& banner = (*full)[1];
  EXPECT_EQ(banner.id, "mesh_banner_a");
  EXPECT_EQ(banner.flags, 3);
  EXPECT_EQ(banner.resource, "banner_a");
  EXPECT_FLOAT_EQ(banner.translation_y, -1.0f);
  EXPECT_FLOAT_EQ(banner.rotation_x, 90.0f);  // degrees as stored
  EXPECT_FLOAT_EQ(banner.rotation_z, -45.5f);
  EXPECT_FLOAT_EQ(banner.scale_y, 1.5f);
  // Full loading does give this line its id, unlike names-only. Its missing fields become zero,
  // scale included, not 1.
  const CModuleMesh& lone = (*full)[3];
  EXPECT_EQ(lone.id, "mesh_lone");
  EXPECT_EQ(lone.flags, 0);
  EXPECT_TRUE(lone.resource.empty());
  EXPECT_FLOAT_EQ(lone.scale_x, 0.0f);
}

TEST(Meshes, NamesOnlyLineStartingWithBlankHasNoId) {
  test::TempDir dir;
  auto names = LoadMeshes(ConversionContext{}, dir.Write("meshes.txt", "1\r\n mesh_x 0 x\r\n"), LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  // The id is empty because nothing stands before the first blank, yet the line still makes a
  // record and keeps its place in the numbering.
  ASSERT_EQ(names->size(), 1u);
  EXPECT_EQ((*names)[0].id, "");
}

// A modifier is named only when the whole value matches. 0x3000000000000000 is one name, not a
// joining of the two lower ones, and a single extra bit turns the value into an unsigned decimal.
TEST(Meshes, MeshModifierText) {
  struct Case {
    uint64_t value;
    const char* text;
  } cases[] = {
      {0x3000000000000000ull, "ixmesh_carry"},
      {0x2000000000000000ull, "ixmesh_flying_ammo"},
      {0x1000000000000000ull, "ixmesh_inventory"},
      {0, "0"},
      {0x3000000000000001ull, "3458764513820540929"},
      {0xF000000000000000ull, "17293822569102704640"},
  };
  for (const Case& c : cases) {
    CModuleMesh mesh;
    mesh.mesh_modifier = c.value;
    EXPECT_EQ(MeshModifierText(mesh), c.text) << c.value;
  }
}

TEST(WriteMeshes, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("meshes.txt", kMeshes);
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteMeshes(database, context, database.FilePath("meshes.txt"), dir.path() / "module_meshes.py"));
  std::string out = test::ReadFile(dir.path() / "module_meshes.py");
  // Guards the cuts below: substr throws if the start is past the end.
  ASSERT_GT(out.size(), kPreambleLength);
  EXPECT_EQ(out.substr(0, kPreambleLength), kMeshesPreamble);
  // Flags 3 become render_order_plus_1 and a remaining 2. The cut-short record is written with an
  // empty resource and zeros, and mesh_beyond does not appear because the blank line used up one
  // unit of the count.
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"pic_arms\", 0, \"pic_arms\", 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, "
            "1.000000, 1.000000, 1.000000),\r\n"
            "(\"banner_a\", render_order_plus_1|2, \"banner_a\", 0.500000, -1.000000, 2.250000, 90.000000, 0.000000, "
            "-45.500000, 1.000000, 1.500000, 1.000000),\r\n"
            "(\"ring\", 2, \"ring_b\", 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, "
            "1.000000, 1.000000, 1.000000),\r\n"
            "(\"lone\", 0, \"\", 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, "
            "0.000000, 0.000000, 0.000000),\r\n"
            "\r\n]");
}

}  // namespace
}  // namespace zce
