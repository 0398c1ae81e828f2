/*
 * Checks that particle system records go from the game's text file into structs and out again as a
 * Python module. Each test that needs a file writes a small one into a temporary folder, then
 * either loads it directly or points a database at that folder and runs the writer. The loader
 * runs in names-only and full mode. The writer tests read the produced file back and compare it
 * after the fixed preamble, so line ends, separators and number formats must match exactly.
 */
#include "files/assets/particle_systems.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/context.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

// Bytes of fixed text before the first record. The tests cut the output here, so a change to the
// preamble text must change this number too.
constexpr size_t kPreambleLength = 2008;

// Eight lines a record; the last record stops after its mesh.
constexpr std::string_view kParticleSystems =
    "particle_systemsfile version 1\r\n"
    "3\r\n"
    "psys_fireplace_fire_small 4626 prtcl_fire  25 0.800000 0.250000 -0.100000 0.500000 3.000000 \r\n"
    "0.000000 0.100000   1.000000 0.000000\r\n"
    "0.500000 1.000000   1.000000 0.900000\r\n"
    "0.500000 0.700000   1.000000 0.300000\r\n"
    "0.500000 0.200000   1.000000 0.100000\r\n"
    "0.000000 0.300000   1.000000 0.900000\r\n"
    "0.100000 0.200000 0.100000   0.000000 0.000000 0.400000   0.150000 \r\n"
    "200.000000 0.500000 \r\n"
    "psys_torch_smoke 768 prt_smoke  10 2.000000 0.100000 0.000000 0.000000 0.000000 \r\n"
    "1 2   3 4\r\n"
    "5 6   7 8\r\n"
    "9 10   11 12\r\n"
    "13 14   15 16\r\n"
    "17 18   19 20\r\n"
    "21 22 23   24 25 26   27 \r\n"
    "28 29 \r\n"
    "psys_cut 4 smoke_b\r\n";

// Names are joined in the order of the output text, and one unnamed bit makes the whole value a
// plain number. The number is printed unsigned, which is why -1 becomes 4294967295.
TEST(ParticleSystems, FlagText) {
  struct Case {
    int32_t flags;
    const char* text;
  } cases[] = {
      {0x12, "psf_always_emit|psf_global_emit_dir"},
      {0x300, "psf_billboard_2d|psf_billboard_3d"},  // psf_billboard_drop never wins
      {0x4, "4"},
      {0, "0"},
      {0x2 | 0x4, "6"},  // a bit without a name prints the whole number
      {0x30000, "psf_2d_turbulance|psf_next_effect_is_lod"},
      {-1, "4294967295"},
  };
  // The streamed value shows in decimal which row failed, since every row shares this one line.
  for (const Case& c : cases) EXPECT_EQ(ParticleSystemFlagText(c.flags), c.text) << c.flags;
}

// Names-only mode must give the same records and indexes as a full load, but leaves fields such as
// the mesh empty. The cut record still counts, so both modes return three.
TEST(ParticleSystems, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("particle_systems.txt", kParticleSystems);
  auto names = LoadParticleSystems(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 3u);
  EXPECT_EQ((*names)[0].id, "psys_fireplace_fire_small");
  EXPECT_EQ((*names)[2].id, "psys_cut");
  EXPECT_EQ((*names)[2].index, 2);
  EXPECT_TRUE((*names)[0].mesh.empty());

  auto full = LoadParticleSystems(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 3u);
  // The torch record holds the running numbers 1 to 29 after its header line, so a value read from
  // a neighbouring place shows up at once. The fifth key line is 17 18 19 20, which puts 20 in
  // scale_keys[3], and 26 closes the velocity triple 24 25 26.
  const CModuleParticleSystem& torch = (*full)[1];
  EXPECT_EQ(torch.flags, 768);
  EXPECT_EQ(torch.mesh, "prt_smoke");
  EXPECT_EQ(torch.particles_per_second, 10);
  EXPECT_FLOAT_EQ(torch.alpha_keys[0], 1.0f);
  EXPECT_FLOAT_EQ(torch.scale_keys[3], 20.0f);
  EXPECT_FLOAT_EQ(torch.emit_velocity[2], 26.0f);
  EXPECT_FLOAT_EQ(torch.rotation_damping, 29.0f);
}

// Covers a named flag set, a record of running numbers and a cut record in one output. The value
// 4626 is 0x1212, that is 0x1000, 0x200, 0x10 and 0x2, and so prints four names.
TEST(WriteParticleSystems, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("particle_systems.txt", kParticleSystems);
  CModuleDatabase database;
  // The folder must be set before FilePath is called, because the input is looked up through it.
  database.folder = dir.path();
  ASSERT_TRUE(WriteParticleSystems(database, context, database.FilePath("particle_systems.txt"), dir.path() / "module_particle_systems.py"));
  std::string out = test::ReadFile(dir.path() / "module_particle_systems.py");
  // substr throws when its start lies past the end, so a short output has to stop the test here.
  ASSERT_GT(out.size(), kPreambleLength);
  EXPECT_EQ(out.substr(0, kPreambleLength), kParticleSystemsPreamble);
  // The psys_ prefix is dropped from the names. The cut record still gets its full set of fields,
  // with zeros for what the text did not hold, so its tuple has the same shape as the others.
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"fireplace_fire_small\", psf_always_emit|psf_global_emit_dir|psf_billboard_3d|psf_randomize_rotation, "
            "\"prtcl_fire\",\r\n"
            "25, 0.800000, 0.250000, -0.100000, 0.500000, 3.000000,\r\n"
            "(0.000000, 0.100000), (1.000000, 0.000000),\r\n"
            "(0.500000, 1.000000), (1.000000, 0.900000),\r\n"
            "(0.500000, 0.700000), (1.000000, 0.300000),\r\n"
            "(0.500000, 0.200000), (1.000000, 0.100000),\r\n"
            "(0.000000, 0.300000), (1.000000, 0.900000),\r\n"
            "(0.100000, 0.200000, 0.100000),\r\n"
            "(0.000000, 0.000000, 0.400000),\r\n"
            "0.150000,\r\n"
            "200.000000,\r\n"
            "0.500000\r\n"
            "),\r\n"
            "(\"torch_smoke\", psf_billboard_2d|psf_billboard_3d, \"prt_smoke\",\r\n"
            "10, 2.000000, 0.100000, 0.000000, 0.000000, 0.000000,\r\n"
            "(1.000000, 2.000000), (3.000000, 4.000000),\r\n"
            "(5.000000, 6.000000), (7.000000, 8.000000),\r\n"
            "(9.000000, 10.000000), (11.000000, 12.000000),\r\n"
            "(13.000000, 14.000000), (15.000000, 16.000000),\r\n"
            "(17.000000, 18.000000), (19.000000, 20.000000),\r\n"
            "(21.000000, 22.000000, 23.000000),\r\n"
            "(24.000000, 25.000000, 26.000000),\r\n"
            "27.000000,\r\n"
            "28.000000,\r\n"
            "29.000000\r\n"
            "),\r\n"
            "(\"cut\", 4, \"smoke_b\",\r\n"
            "0, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000,\r\n"
            "(0.000000, 0.000000), (0.000000, 0.000000),\r\n"
            "(0.000000, 0.000000), (0.000000, 0.000000),\r\n"
            "(0.000000, 0.000000), (0.000000, 0.000000),\r\n"
            "(0.000000, 0.000000), (0.000000, 0.000000),\r\n"
            "(0.000000, 0.000000), (0.000000, 0.000000),\r\n"
            "(0.000000, 0.000000, 0.000000),\r\n"
            "(0.000000, 0.000000, 0.000000),\r\n"
            "0.000000,\r\n"
            "0.000000,\r\n"
            "0.000000\r\n"
            "),\r\n"
            "\r\n]");
}

// "0.0" is the compiler's text for an optional field left out; a trailing
// run of such fields is left out again, anything else is written.
TEST(WriteParticleSystems, ShortFormOptionalFieldsLeftOut) {
  ConversionContext context;
  test::TempDir dir;
  // Everything between the particle rate and the two optional fields, shared by the three records
  // so that only their last line differs. It finishes the header line and adds five key lines and
  // the seven numbers after them.
  const std::string lines = " 0 0 0 0 0\r\n0 0 0 0\r\n0 0 0 0\r\n0 0 0 0\r\n0 0 0 0\r\n0 0 0 0\r\n0 0 0 0 0 0 0\r\n";
  // The records cover the three outcomes: both fields are 0.0, only the last one is, and the last
  // one is 0.000000. The third has the same value as the first but a different spelling, so the
  // choice depends on the text and not on the number.
  dir.Write("particle_systems.txt", "particle_systemsfile version 1\r\n3\r\n"
                                    "psys_a 0 m 1" + lines + "0.0 0.0 \r\n"
                                    "psys_b 0 m 1" + lines + "2.0 0.0 \r\n"
                                    "psys_c 0 m 1" + lines + "0.0 0.000000 \r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteParticleSystems(database, context, database.FilePath("particle_systems.txt"), dir.path() / "out.py"));
  const std::string out = test::ReadFile(dir.path() / "out.py").substr(kPreambleLength);
  // One number after the velocity triple and then the closing bracket: both optional fields are
  // gone.
  EXPECT_NE(out.find("(0.000000, 0.000000, 0.000000),\r\n0.000000\r\n),\r\n(\"b\""), std::string::npos) << out;
  // The 2.0 ends the trailing run, so it is written and just the field after it is dropped.
  EXPECT_NE(out.find("0.000000,\r\n2.000000\r\n),\r\n(\"c\""), std::string::npos) << out;
  // The last field is written as 0.000000, so the 0.0 before it is no longer part of a trailing
  // run and both stay.
  EXPECT_NE(out.find("0.000000,\r\n0.000000,\r\n0.000000\r\n),\r\n\r\n]"), std::string::npos) << out;
}

}  // namespace
}  // namespace zce
