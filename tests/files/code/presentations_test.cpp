/*
 * Checks how presentation records are read from their text list and printed as Python entries. The
 * flag and mesh helpers are tried on values built in memory, while the loading and writing tests
 * put a list into a temporary folder and run the whole path over it. Loading and writing share
 * kPresentationsText, so a change to that sample has to be carried into the expectations of both.
 * The writer reads the list from the path it is given and takes the mesh names from the database.
 */
#include "files/code/presentations.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/context.h"
#include "tests/codec/codec_fixture.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using codec_test::AddRecord;

// Known bits come out as names, bit 2 before bit 1, and what remains follows as one unsigned
// decimal. 162 is 2 + 160, hence one name and 160; -1 is 4294967295 unsigned, which leaves
// 4294967292 once both names have taken their 3.
TEST(Presentations, FlagsText) {
  struct Case {
    int32_t flags;
    const char* text;
  } cases[] = {
      {3, "prsntf_manual_end_only|prsntf_read_only"},
      {0, "0"},
      {4, "4"},
      {6, "prsntf_manual_end_only|4"},
      {162, "prsntf_manual_end_only|160"},
      {1, "prsntf_read_only"},
      {-1, "prsntf_manual_end_only|prsntf_read_only|4294967292"},
      {INT32_MIN, "2147483648"},
  };
  for (const Case& c : cases) {
    CModulePresentation presentation;
    presentation.flags = c.flags;
    EXPECT_EQ(PresentationFlagsText(presentation), c.text) << c.flags;
  }
}

TEST(Presentations, MeshText) {
  CModuleDatabase database;
  AddRecord(database.meshes, 0, "mesh_zero");
  AddRecord(database.meshes, 2, "mesh_load_window");
  EXPECT_EQ(PresentationMeshText(2, database.meshes.get()), "mesh_load_window");
  // Index 0 prints as 0 even though a record sits there. Negative and past-the-end indexes and a
  // null table fall back to the same text.
  EXPECT_EQ(PresentationMeshText(0, database.meshes.get()), "0");
  EXPECT_EQ(PresentationMeshText(-2, database.meshes.get()), "0");
  EXPECT_EQ(PresentationMeshText(9, database.meshes.get()), "0");
  EXPECT_EQ(PresentationMeshText(2, nullptr), "0");
}

// Three presentations over a count of 4; the last declares three triggers
// but holds one.
constexpr std::string_view kPresentationsText =
    "presentationsfile version 1\r\n"
    " 4\r\n"
    "prsnt_credits 3 2 2\r\n"
    "-60.000000  1 2040 0 \r\n"
    "1.500000  0 \r\n"
    "\r\n"
    "\r\n"
    "prsnt_menu 4 0 0\r\n"
    "\r\n"
    "\r\n"
    "hud 6 9 3\r\n"
    "-61.000000  2 4 0 3 0 \r\n";

TEST(Presentations, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("presentations.txt", kPresentationsText);
  auto names = LoadPresentations(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 3u);
  EXPECT_EQ((*names)[0].id, "prsnt_credits");
  EXPECT_EQ((*names)[2].id, "hud");
  EXPECT_FALSE((*names)[0].triggers);

  auto full = LoadPresentations(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 3u);
  const CModulePresentation& credits = (*full)[0];
  EXPECT_EQ(credits.flags, 3);
  EXPECT_EQ(credits.mesh, 2);
  ASSERT_TRUE(credits.triggers);
  ASSERT_EQ(credits.triggers->size(), 2u);
  EXPECT_EQ((*credits.triggers)[1].index, 1);
  EXPECT_FLOAT_EQ((*credits.triggers)[1].interval, 1.5f);
  EXPECT_FALSE((*full)[1].triggers);
  ASSERT_TRUE((*full)[2].triggers);
  // Holds the one trigger present, not the three declared: running out of text ends the list
  // without dropping the record.
  EXPECT_EQ((*full)[2].triggers->size(), 1u);
}

TEST(Presentations, WritesEntries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("presentations.txt", kPresentationsText);
  CModuleDatabase database;
  database.folder = dir.path();
  // Lets the mesh number 2 of the credits entry print as a name; the other two entries have mesh 0
  // and print the number.
  AddRecord(database.meshes, 2, "mesh_load_window");
  std::filesystem::path out = dir.path() / "module_presentations.py";
  ASSERT_TRUE(WritePresentations(database, context, database.FilePath("presentations.txt"), out));
  // In the entries the prsnt_ prefix is cut from the id, while hud has none and is printed whole.
  // An entry without triggers still gets its list brackets.
  std::string expected(kPresentationsPreamble);
  expected +=
      "(\"credits\", prsntf_manual_end_only|prsntf_read_only, mesh_load_window, [\r\n"
      "    (ti_on_presentation_load, [\r\n        (change_screen_return),\r\n    ]),\r\n"
      "    (1.500000, [\r\n    ]),\r\n"
      "]),\r\n\r\n"
      "(\"menu\", 4, 0, [\r\n]),\r\n\r\n"
      "(\"hud\", prsntf_manual_end_only|4, 0, [\r\n"
      "    (ti_on_presentation_run, [\r\n        (try_begin),\r\n        (try_end),\r\n    ]),\r\n"
      "]),\r\n\r\n"
      "\r\n]";
  EXPECT_EQ(test::ReadFile(out), expected);
}

// A trigger block failing at its second operation keeps only its error line.
TEST(Presentations, TriggerBlockFailingLateKeepsOnlyItsErrorLine) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("presentations.txt", "presentationsfile version 1\r\n 1\r\nhud 0 0 1\r\n-60.000000  2 2040 0 31 25 1 \r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  std::filesystem::path out = dir.path() / "module_presentations.py";
  ASSERT_TRUE(WritePresentations(database, context, database.FilePath("presentations.txt"), out));
  EXPECT_EQ(test::ReadFile(out), std::string(kPresentationsPreamble) +
                                     "(\"hud\", 0, 0, [\r\n    (ti_on_presentation_load, [\r\n"
                                     "        # Error found on line 2: Invalid Operation - Wrong Number of Parameters\r\n"
                                     "    ]),\r\n]),\r\n\r\n\r\n]");
}

}  // namespace
}  // namespace zce
