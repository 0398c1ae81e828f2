/*
 * Checks scene prop flags, the loader in both modes and the Python module written from the
 * records. A prop may carry triggers, each with an interval and an optional block of operations,
 * and the writer turns these blocks into readable statements. The inputs go from plain records to
 * a huge trigger count and an operation that cannot be decoded, neither of which may stop the load
 * or the write.
 */
#include "files/assets/scene_props.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/context.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

// Bytes of fixed text before the first prop; the output is cut here before the records are
// compared.
constexpr size_t kPreambleLength = 875;

// Records are separated by an empty line; extra blank lines and blanks before
// a record are skipped. The count exceeds the records, and the text left at
// the end holds only blanks and line breaks.
constexpr std::string_view kSceneProps =
    "scene_propsfile version 1\r\n"
    " 6\r\n"
    "spr_chair 12544 0 chair_a bo_chair_a 0\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "  spr_gate 549453824 0 gate bo_gate 0\r\n"
    "\r\n"
    "spr_wall 104857600 0 wall bo_wall 0\r\n"
    "\r\n"
    "spr_door 13 0 door bo_door 2\r\n"
    "-40.000000 1 2133 2 72057594037927937 5 \r\n"
    "-42.000000 0 \r\n"
    "\r\n"
    "\r\n"
    "  \r\n";

// The value mixes single bits, a type in the low byte and two number fields. Bits 20 to 27 are the
// hit points and bits 28 to 35 the use time: 0x20C00000 holds 0xC, or 12, in the first and 2 in
// the second. What no name or field covers is added up into one number placed before the fields,
// so 0xff with type 13 leaves 242.
TEST(SceneProps, FlagText) {
  struct Case {
    uint64_t flags;
    const char* text;
  } cases[] = {
      {0x3100, "sokf_add_fire|sokf_place_at_origin|sokf_dynamic"},
      {0, "0"},
      {1, "1"},                                                 // type 1 has no name
      {0x101, "sokf_add_fire|1"},                               // ... and stays a number beside a name
      {0x20C00000, "spr_hit_points(12)|spr_use_time(2)"},
      {0x6400000, "sokf_static_movement|spr_hit_points(100)"},  // bit 25 is in both
      {13, "sokf_type_player_limiter"},
      {12, "sokf_type_barrier3d"},
      {9 | 0x8000, "sokf_type_barrier|sokf_destructible"},
      {0xff, "sokf_type_player_limiter|242"},  // the mask bits left after 13 stay a number
      {0xff00000000ull, "1030792151040|spr_use_time(240)"},  // bits 36-39 lie beyond the field
      {0x8000000000000000ull, "9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScenePropFlagText(c.flags), c.text) << c.flags;
}

// Names-only mode walks over the trigger lines without keeping them, and must still find the same
// four props in the same order.
TEST(SceneProps, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("scene_props.txt", kSceneProps);
  auto names = LoadSceneProps(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 4u);
  const char* ids[] = {"spr_chair", "spr_gate", "spr_wall", "spr_door"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*names)[i].id, ids[i]);
    EXPECT_EQ((*names)[i].index, static_cast<int32_t>(i));
    EXPECT_FALSE((*names)[i].triggers);
  }

  auto full = LoadSceneProps(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 4u);
  EXPECT_EQ((*full)[1].flags, 0x20C00000u);
  EXPECT_EQ((*full)[1].mesh, "gate");
  EXPECT_EQ((*full)[1].physics_object, "bo_gate");
  EXPECT_FALSE((*full)[0].triggers);  // a count of 0 makes no list
  // The first trigger has one operation, 2133, with two parameters. The second has an operation
  // count of 0, which leaves its block unset rather than empty.
  const CModuleSceneProp& door = (*full)[3];
  ASSERT_TRUE(door.triggers);
  ASSERT_EQ(door.triggers->size(), 2u);
  EXPECT_FLOAT_EQ((*door.triggers)[0].interval, -40.0f);
  ASSERT_TRUE((*door.triggers)[0].block);
  EXPECT_EQ((*door.triggers)[0].block->size(), 1u);
  EXPECT_EQ((*door.triggers)[1].index, 1);
  EXPECT_FALSE((*door.triggers)[1].block);
}

// The count claims two billion triggers but the text ends after one. The size of the list has to
// be bound by the text left, or the load would try to allocate for the claimed count. The bound of
// 40 is loose on purpose of the check: only the first trigger's content matters.
TEST(SceneProps, HugeTriggerCountIsCutToTheRecord) {
  test::TempDir dir;
  auto full = LoadSceneProps(
      ConversionContext{},
      dir.Write("scene_props.txt", "scene_propsfile version 1\r\n1\r\nspr_a 0 0 a 0 2000000000 1 0"), LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 1u);
  ASSERT_TRUE((*full)[0].triggers);
  EXPECT_LE((*full)[0].triggers->size(), 40u);
  EXPECT_FLOAT_EQ((*(*full)[0].triggers)[0].interval, 1.0f);
}

// Trigger intervals with a known meaning print as names: -40 becomes ti_on_scene_prop_init and -42
// ti_on_scene_prop_hit. The parameter 72057594037927937 is 2 to the power 56 plus 1 and prints as
// reg1.
TEST(WriteSceneProps, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("scene_props.txt", kSceneProps);
  CModuleDatabase database;
  // FilePath depends on this folder, so it is set before the writer is called.
  database.folder = dir.path();
  ASSERT_TRUE(WriteSceneProps(database, context, database.FilePath("scene_props.txt"), dir.path() / "module_scene_props.py"));
  std::string out = test::ReadFile(dir.path() / "module_scene_props.py");
  ASSERT_GT(out.size(), kPreambleLength);
  EXPECT_EQ(out.substr(0, kPreambleLength), kScenePropsPreamble);
  // No line break between one trigger's "])," and the next one's blanks.
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"chair\", sokf_add_fire|sokf_place_at_origin|sokf_dynamic, \"chair_a\", \"bo_chair_a\", []),\r\n"
            "(\"gate\", spr_hit_points(12)|spr_use_time(2), \"gate\", \"bo_gate\", []),\r\n"
            "(\"wall\", sokf_static_movement|spr_hit_points(100), \"wall\", \"bo_wall\", []),\r\n"
            "(\"door\", sokf_type_player_limiter, \"door\", \"bo_door\", [\r\n"
            "    (ti_on_scene_prop_init,\r\n"
            "    [\r\n"
            "        (assign, reg1, 5),\r\n"
            "    ]),    (ti_on_scene_prop_hit,\r\n"
            "    [\r\n"
            "    ]),\r\n"
            "]),\r\n"
            "\r\n]");
}

// The operation claims 25 parameters and one value follows. The writer puts a comment in place of
// the statement, closes the brackets as usual and still reports success, so one bad block does not
// cost the rest of the module.
TEST(WriteSceneProps, BrokenBlockPrintsAComment) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("scene_props.txt", "scene_propsfile version 1\r\n1\r\nspr_a 0 0 a 0 1 -44 1 2133 25 1\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteSceneProps(database, context, database.FilePath("scene_props.txt"), dir.path() / "module_scene_props.py"));
  std::string out = test::ReadFile(dir.path() / "module_scene_props.py");
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"a\", 0, \"a\", \"0\", [\r\n"
            "    (ti_on_scene_prop_use,\r\n"
            "    [\r\n"
            "        # Error found on line 1: Invalid Operation - Wrong Number of Parameters\r\n"
            "    ]),\r\n"
            "]),\r\n"
            "\r\n]");
}

}  // namespace
}  // namespace zce
