#include "files/assets/music.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

constexpr size_t kPreambleLength = 746;
constexpr std::string_view kListHeader = "\r\ntracks = [\r\n\r\n";

TEST(Music, FlagsText) {
  struct Case {
    int32_t flags;
    const char* text;
  } cases[] = {
      {0, "0"},
      {0x240, "mtf_looping|mtf_sit_tavern"},
      {0x3f, "mtf_culture_1|mtf_culture_2|mtf_culture_3|mtf_culture_4|mtf_culture_5|mtf_culture_6"},
      {0x10000000, "mtf_module_track"},
      {0x2000000, "33554432"},
      {-1, "4294967295"},
  };
  for (const Case& c : cases) EXPECT_EQ(MusicFlagsText(c.flags), c.text) << c.flags;
}

// Four lines counted: one of blanks only (no record, no index); the fifth
// line is past the count.
constexpr std::string_view kMusic =
    "4\r\n"
    "cant_find_this.ogg 0 0\r\n"
    "   \r\n"
    "a.b.mp3 576 66112\r\n"
    "nodot 63 0\r\n"
    "extra.ogg 0 0\r\n";

// Identifiers made from file names: other characters become "_", letters
// lower case; the later of two equal ones get _2, _3 (also in names-only mode,
// which the database uses for references).
TEST(Music, IdentifiersFromFileNames) {
  test::TempDir dir;
  // A blank ends the file name in music.txt, so names hold no blanks.
  std::filesystem::path path = dir.Write("music.txt",
                                         "5\r\nMano-a-Mano.ogg 0 0\r\nmano_a_mano.mp3 0 0\r\nmano_a_mano_2.ogg 0 0\r\n"
                                         "Caf\xE9-(Live).wav 0 0\r\nplain.ogg 0 0\r\n");
  for (LoadMode mode : {LoadMode::kNamesOnly, LoadMode::kFull}) {
    auto tracks = LoadMusic(ConversionContext{}, path, mode);
    ASSERT_TRUE(tracks);
    std::vector<std::string> ids;
    for (const CModuleMusic& track : *tracks) ids.push_back(track.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"track_mano_a_mano", "track_mano_a_mano_2", "track_mano_a_mano_2_2",
                                             "track_caf___live_", "track_plain"}));
  }
}

TEST(Music, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("music.txt", kMusic);

  auto names = LoadMusic(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 3u);
  EXPECT_EQ((*names)[0].id, "track_cant_find_this");
  EXPECT_EQ((*names)[1].id, "track_a_b");  // the dot left in the name is not an identifier character
  EXPECT_EQ((*names)[1].index, 1);
  EXPECT_EQ((*names)[2].id, "track_nodot");
  EXPECT_TRUE((*names)[1].file.empty());
  EXPECT_EQ((*names)[1].flags, 0);

  auto full = LoadMusic(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 3u);
  EXPECT_EQ((*full)[1].file, "a.b.mp3");
  EXPECT_EQ((*full)[1].flags, 0x240);
  EXPECT_EQ((*full)[1].continue_flags, 0x10000);  // bits also in flags removed
}

TEST(WriteMusic, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("music.txt", kMusic);
  CModuleDatabase database;
  database.folder = dir.path();
  std::filesystem::path output = dir.path() / "module_music.py";
  ASSERT_TRUE(WriteMusic(database, context, database.FilePath("music.txt"), output));
  std::string out = test::ReadFile(output);
  ASSERT_GE(out.size(), kPreambleLength);
  EXPECT_EQ(out.find(kListHeader) + kListHeader.size(), kPreambleLength);
  EXPECT_TRUE(out.starts_with("from header_music import *\r\n#"));
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"cant_find_this\", \"cant_find_this.ogg\", 0, 0),\r\n"
            "(\"a_b\", \"a.b.mp3\", mtf_looping|mtf_sit_tavern, mtf_sit_travel),\r\n"
            "(\"nodot\", \"nodot\", "
            "mtf_culture_1|mtf_culture_2|mtf_culture_3|mtf_culture_4|mtf_culture_5|mtf_culture_6, 0),\r\n"
            "\r\n]");
}

}  // namespace
}  // namespace zce
