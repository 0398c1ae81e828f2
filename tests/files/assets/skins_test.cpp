/*
 * Checks skin records, which are long runs of counted lists where one misread count shifts
 * everything after it. The loader tests look at values near the end of a record to prove that
 * reading stayed in step. The writer tests compare the Python output and the names it takes from
 * the particle systems in the database, which must be added before the write.
 */
#include "files/assets/skins.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "tests/codec/codec_fixture.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

// Offset of the first skin in the output, checked against the end of kListHeader.
constexpr size_t kPreambleLength = 1569;
constexpr std::string_view kListHeader = "\r\nskins = [\r\n\r\n";

// Three attempts: a number (no skin), a skin with every list, and one cut
// short by the end of the file.
constexpr std::string_view kSkins =
    "skins_file version 1\r\n"
    "3\r\n"
    "12\r\n"
    "man 3\r\n"
    " man_body man_calf_l m_handL\r\n"
    " male_head 2 skinkey_chin_size 20 0 0.7 -0.6 Chin_Size skinkey_x 260 1 -0.5 1.25 my_\"label\"\r\n"
    "2\r\n"
    " hair_a  hair_b \r\n"
    " 0\r\n"
    "\r\n"
    " 1  tex_blonde \r\n"
    " 0 \r\n"
    " 2  face_a 4294967295 1 2  hair_blonde  4294967295  68451502092  face_b 0 0 0 \r\n"
    " 3  0 snd_man_die  7 snd_man_stun  9 snd_odd \r\n"
    " skel_human 1.000000 \r\n"
    "0 2\r\n"
    "2\r\n"
    "\r\n"
    "1.7 1 2  1.000000 26 -1.000000 30\r\n"
    "0.3 0 0\r\n"
    "woman 8\r\n"
    " woman_body\r\n";

// Three attempts give two skins, since the line with just a number makes none. A list whose count
// is 0 stays unset, which the checks on the beard meshes and on the terms of the second constraint
// rely on.
TEST(Skins, Load) {
  test::TempDir dir;
  auto skins = LoadSkins(ConversionContext{}, dir.Write("skins.txt", kSkins), LoadMode::kFull);
  ASSERT_TRUE(skins);
  ASSERT_EQ(skins->size(), 2u);
  const CModuleSkin& man = (*skins)[0];
  EXPECT_EQ(man.index, 0);
  EXPECT_EQ(man.id, "man");
  EXPECT_EQ(man.head_mesh, "male_head");
  ASSERT_TRUE(man.face_keys);
  ASSERT_EQ(man.face_keys->size(), 2u);
  EXPECT_EQ((*man.face_keys)[1].id, "skinkey_x");
  // The loader turns underscores into blanks and puts a backslash before each quote, so the label
  // is already fit for a quoted Python string.
  EXPECT_EQ((*man.face_keys)[1].label, "my \\\"label\\\"");
  EXPECT_FALSE(man.beard_meshes);
  ASSERT_TRUE(man.face_textures);
  const CModuleFaceTexture& face_a = (*man.face_textures)[0];
  EXPECT_EQ(face_a.color.value, 0xffffffffu);
  ASSERT_EQ(face_a.hair_colors.size(), 2u);
  // Hair colours keep more than 32 bits: 68451502092 is 0xff007080c, nine hex digits.
  EXPECT_EQ(face_a.hair_colors[1].value, 68451502092u);
  ASSERT_TRUE(man.voices);
  // The voice index comes from the file and is not the place in the list: the second voice has
  // index 7.
  EXPECT_EQ((*man.voices)[1].index, 7);
  EXPECT_EQ((*man.voices)[1].id, "snd_man_stun");
  EXPECT_EQ(man.blood_particles_2, 2);
  ASSERT_TRUE(man.face_key_constraints);
  ASSERT_EQ(man.face_key_constraints->size(), 2u);
  EXPECT_FALSE((*man.face_key_constraints)[1].terms);

  const CModuleSkin& woman = (*skins)[1];
  // The index is 0 for this skin as well, so it does not tell skins apart.
  EXPECT_EQ(woman.index, 0);
  // The text ends after the body mesh. Later strings stay empty and later lists stay unset, and
  // the skin is kept.
  EXPECT_EQ(woman.body_mesh, "woman_body");
  EXPECT_TRUE(woman.calf_mesh.empty());
  EXPECT_FALSE(woman.face_keys);
  EXPECT_FALSE(woman.face_key_constraints);
}

// The hair list claims 201 names and is cut at 200, so n0 to n199 are kept and reading goes on
// from n200.
TEST(Skins, ListsStopAt200AndColoursSaturate) {
  std::string text = "skins_file version 1\r\n1\r\ns 0 b c h hd 0 201";
  for (int i = 0; i <= 200; ++i) text += " n" + std::to_string(i);
  // n200 is taken for the beard mesh count (0).
  text += " 1 tex 0 3 t1 4294967296 0 0 t2 -2 0 0 t3 -1 0 0 0 sk 1 0 0 0\r\n";
  test::TempDir dir;
  auto skins = LoadSkins(ConversionContext{}, dir.Write("skins.txt", text), LoadMode::kFull);
  ASSERT_TRUE(skins);
  ASSERT_EQ(skins->size(), 1u);
  const CModuleSkin& skin = (*skins)[0];
  ASSERT_TRUE(skin.hair_meshes);
  EXPECT_EQ(skin.hair_meshes->size(), 200u);
  EXPECT_FALSE(skin.beard_meshes);
  ASSERT_TRUE(skin.hair_textures);
  EXPECT_EQ((*skin.hair_textures)[0].id, "tex");
  ASSERT_TRUE(skin.face_textures);
  ASSERT_EQ(skin.face_textures->size(), 3u);
  // 4294967296 is one more than 32 bits can hold and is capped at 0xffffffff. Negative values wrap
  // instead: -2 becomes 0xfffffffe.
  EXPECT_EQ((*skin.face_textures)[0].color.value, 0xffffffffu);
  EXPECT_EQ((*skin.face_textures)[1].color.value, 0xfffffffeu);
  EXPECT_EQ((*skin.face_textures)[2].color.value, 0xffffffffu);
  // The skeleton comes after all the lists, so a correct value here shows that no count was
  // misread.
  EXPECT_EQ(skin.skeleton, "sk");
}

// Names cover 0 to 26. The values just outside, 27 and -1, print as numbers.
TEST(Skins, FaceKeyNames) {
  EXPECT_EQ(FaceKeyName(0), "chin_size");
  EXPECT_EQ(FaceKeyName(26), "face_width");
  EXPECT_EQ(FaceKeyName(27), "27");
  EXPECT_EQ(FaceKeyName(-1), "-1");
}

// Covers a full skin and one cut short, whose unset lists print as empty brackets so that later
// fields keep their places.
TEST(WriteSkins, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("skins.txt", kSkins);
  CModuleDatabase database;
  database.folder = dir.path();
  // The index 2 matches the second blood particle number of the man, which then prints as
  // psys_blood. His first number, 0, has no record and prints as 0.
  codec_test::AddRecord(database.particle_systems, 2, "psys_blood");
  std::filesystem::path output = dir.path() / "module_skins.py";
  ASSERT_TRUE(WriteSkins(database, context, database.FilePath("skins.txt"), output));
  std::string out = test::ReadFile(output);
  ASSERT_GE(out.size(), kPreambleLength);
  EXPECT_EQ(out.find(kListHeader) + kListHeader.size(), kPreambleLength);
  EXPECT_TRUE(out.starts_with("from header_skins import *\r\nfrom ID_particle_systems import *\r\n#"));
  // Face key names used in the constraints must be defined in the preamble, with values that match
  // FaceKeyName.
  EXPECT_NE(out.find("\r\nchin_size = 0\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\nface_width = 26\r\ncomp_less_than = -1;\r\ncomp_greater_than = 1;\r\n"), std::string::npos);
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"man\", skf_use_morph_key_30,\r\n"
            "\"man_body\", \"man_calf_l\", \"m_handL\", \"male_head\",\r\n"
            "[(20, 0, 0.700000, -0.600000, \"Chin Size\"),\r\n"
            "(260, 1, -0.500000, 1.250000, \"my \\\"label\\\"\"),\r\n"
            "],\r\n"
            "[\"hair_a\", \"hair_b\"],\r\n"
            "[],\r\n"
            "[\"tex_blonde\"],\r\n"
            "[],\r\n"
            "[(\"face_a\", 0xffffffff, [\"hair_blonde\"], [0xffffffff, 0xff007080c]),\r\n"
            "(\"face_b\", 0x0, [], []),\r\n"
            "],\r\n"
            "[(voice_die, \"snd_man_die\"), (voice_stun, \"snd_man_stun\"), (9, \"snd_odd\")],\r\n"
            "\"skel_human\", 1.000000,\r\n"
            "0, psys_blood, \r\n"
            "[[1.700000, comp_greater_than, (1.000000, face_width), (-1.000000, 30)],\r\n"
            "[0.300000, comp_less_than, ]\r\n"
            "]\r\n"
            "),\r\n"
            "\r\n"
            "(\"woman\", 8,\r\n"
            "\"woman_body\", \"\", \"\", \"\",\r\n"
            "[],\r\n[],\r\n[],\r\n[],\r\n[],\r\n[],\r\n[],\r\n"
            "\"\", 0.000000,\r\n"
            "0, 0, \r\n"
            "[]\r\n"
            "),\r\n"
            "\r\n"
            "\r\n]");
}

// The same input is written twice against one database, and a record is added in between. The
// blood particle number is 3: without a record it prints as 0, and with a record that has an empty
// id it prints as 3.
TEST(WriteSkins, BloodParticlesWithoutARecordPrintZero) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("skins.txt", "x\r\n1\r\ns 0 b c h hd 0 0 0 0 0 0 0 sk 1 3 0 0\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  std::filesystem::path output = dir.path() / "module_skins.py";
  ASSERT_TRUE(WriteSkins(database, context, database.FilePath("skins.txt"), output));  // no particle systems at all
  EXPECT_NE(test::ReadFile(output).find("\"sk\", 1.000000,\r\n0, 0, \r\n[]\r\n),"), std::string::npos);
  // The second write replaces the first output, so the file has to be read again afterwards.
  codec_test::AddRecord(database.particle_systems, 3, "");
  ASSERT_TRUE(WriteSkins(database, context, database.FilePath("skins.txt"), output));  // a record without id keeps the number
  EXPECT_NE(test::ReadFile(output).find("\"sk\", 1.000000,\r\n3, 0, \r\n[]\r\n),"), std::string::npos);
}

}  // namespace
}  // namespace zce
