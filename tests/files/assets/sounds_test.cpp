/*
 * Checks how sounds are read from their text file and printed as Python entries. One sample text
 * goes through the loader in both modes and then through the writer, so its gaps (blank lines, an
 * unknown sample number, a count past the line) can be followed from the file to the records to
 * the output. Flag words and unusable counts are tried in tables of their own.
 */
#include "files/assets/sounds.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

constexpr std::string_view kPreamble = "from header_sounds import *\r\n\r\nsounds = [\r\n\r\n";

// Bits 4 to 7 hold the priority and bits 8 to 11 the volume: 0x53 is priority 5 (0x50) plus two
// single flags, and 0x210 is volume 2 with priority 1. A word with a bit that has no name prints
// whole as an unsigned decimal, so -1 gives 4294967295.
TEST(Sounds, FlagsText) {
  struct Case {
    int32_t flags;
    const char* text;
  } cases[] = {
      {0x53, "sf_2d|sf_looping|sf_priority_5"},
      {0x210, "sf_priority_1|sf_vol_2"},
      {0xff0, "sf_priority_15|sf_vol_15"},
      {0x100008, "sf_stream_from_hd|sf_always_send_via_network"},
      {0, "0"},
      {0x200000, "2097152"},
      {-1, "4294967295"},
  };
  for (const Case& c : cases) EXPECT_EQ(SoundFlagsText(c.flags), c.text) << c.flags;
}

// Three sample lines (one empty), then five sound lines (one empty): two
// samples, none, a sample number with no line, and a count past the line.
constexpr std::string_view kSounds =
    "soundsfile version 3\r\n"
    "3\r\n"
    " a.wav 0\r\n"
    "\r\n"
    " b.wav 1793\r\n"
    "5\r\n"
    "snd_click 83 2 0 0 1 0 \r\n"
    "snd_quiet 528 0 \r\n"
    "\r\n"
    "snd_lost 0 2 7 0 1 0\r\n"
    "snd_cut 2097152 4 1 0\r\n";

TEST(Sounds, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("sounds.txt", kSounds);

  auto names = LoadSounds(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 4u);
  EXPECT_EQ((*names)[2].id, "snd_lost");
  // The blank line takes no index, so the sound after it is 2, not 3.
  EXPECT_EQ((*names)[2].index, 2);
  EXPECT_EQ((*names)[0].flags, 83);
  // Names-only mode still fills the flags but leaves the samples null.
  EXPECT_FALSE((*names)[0].samples);

  auto full = LoadSounds(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->size(), 4u);
  const CModuleSound& click = (*full)[0];
  ASSERT_TRUE(click.samples);
  ASSERT_EQ(click.samples->size(), 2u);
  // Number 1 is b.wav although a blank line precedes it: blank sample lines use up the count of 3
  // but get no number.
  EXPECT_EQ((*click.samples)[1].id, "b.wav");
  EXPECT_EQ((*click.samples)[1].index, 1);
  EXPECT_EQ((*click.samples)[1].flags, 1793);
  // A sample count of zero leaves the list null, not empty.
  EXPECT_FALSE((*full)[1].samples);
  ASSERT_TRUE((*full)[2].samples);
  EXPECT_EQ((*full)[2].samples->size(), 1u);  // number 7 has no sample line
  ASSERT_TRUE((*full)[3].samples);
  EXPECT_EQ((*full)[3].samples->size(), 1u);  // the line holds one of four entries
}

TEST(Sounds, OnlyCountsOfZeroGiveAnEmptyList) {
  test::TempDir dir;
  auto sounds =
      LoadSounds(ConversionContext{}, dir.Write("sounds.txt", "soundsfile version 3\r\n0\r\n0\r\n"), LoadMode::kFull);
  ASSERT_TRUE(sounds);
  EXPECT_TRUE(sounds->empty());
  struct Case {
    const char* name;
    const char* text;
    LoadFailure::Kind kind;
  } cases[] = {
      {"header only", "soundsfile version 3\r\n", LoadFailure::Kind::kBadCount},
      {"no second count", "soundsfile version 3\r\n0\r\n", LoadFailure::Kind::kBadCount},
      {"second count unreadable", "soundsfile version 3\r\n0\r\nx\r\n", LoadFailure::Kind::kBadCount},
      {"text after the sounds", "soundsfile version 3\r\n0\r\n0\r\n123 456\r\n", LoadFailure::Kind::kExtraRecords},
  };
  for (const Case& c : cases) {
    Loaded<CModuleSound> sounds = LoadSounds(ConversionContext{}, dir.Write("sounds.txt", c.text), LoadMode::kFull);
    EXPECT_EQ(sounds.report.kind, c.kind) << c.name;
    // A count that is no count gives no list; sounds past the count come with their list.
    EXPECT_EQ(sounds.records == nullptr, c.kind == LoadFailure::Kind::kBadCount) << c.name;
  }
}

TEST(WriteSounds, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("sounds.txt", kSounds);
  CModuleDatabase database;
  database.folder = dir.path();
  std::filesystem::path output = dir.path() / "module_sounds.py";
  ASSERT_TRUE(WriteSounds(database, context, database.FilePath("sounds.txt"), output));
  // The snd_ prefix is dropped, a null sample list prints as [], and samples that could not be
  // resolved leave no trace.
  EXPECT_EQ(test::ReadFile(output), std::string(kPreamble) +
                                        "(\"click\", sf_2d|sf_looping|sf_priority_5, [\"a.wav\", \"b.wav\"]),\r\n"
                                        "(\"quiet\", sf_priority_1|sf_vol_2, []),\r\n"
                                        "(\"lost\", 0, [\"b.wav\"]),\r\n"
                                        "(\"cut\", 2097152, [\"b.wav\"]),\r\n"
                                        "\r\n]");
}

}  // namespace
}  // namespace zce
