/*
 * Checks how animation flags become names, how actions.txt is loaded in full and names-only form,
 * and how it is written out as module_animations.py. The tests write small inputs to a temporary
 * folder, run the loader or writer on them, and compare records or exact output bytes. Short and
 * overstated inputs are included, because a load that fails partway still hands over the records
 * it has read.
 */
#include "files/assets/animations.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

// Bytes of fixed text before the first entry. The writer tests cut the output here, so any change
// to that text, even a line ending, has to change this number.
constexpr size_t kPreambleLength = 3040;
constexpr std::string_view kListHeader = "\r\nanimations = [\r\n\r\n";

// Rows are tried in turn, and a value is named only if its bits are used up completely. Otherwise
// the whole value is printed in decimal: 0x2000000a gives 536870922, with no partial names. The
// prefix picks the group, so the same 0x1 reads differently for acf_, amf_ and arf_.
TEST(Animations, FlagsText) {
  struct Case {
    uint64_t value;
    const char* prefix;
    const char* text;
  } cases[] = {
      {0, "acf_", "0"},
      {0x300, "acf_", "acf_enforce_lowerbody|acf_enforce_rightside"},
      {0x1, "acf_", "acf_synch_with_horse"},  // rows of other prefixes are skipped
      {0x1, "amf_", "amf_priority_continue"},
      {0x1, "arf_", "arf_blend_in_0"},
      {0x2000, "amf_", "amf_rider_rot_throw"},
      {0x3000, "amf_", "amf_rider_rot_crossbow"},
      {0x40, "amf_", "amf_priority_mount"},
      {14, "amf_", "amf_priority_jump|amf_priority_cancel"},
      {10, "amf_", "10"},  // the row of value 2 takes bit 1 first
      {95, "amf_", "95"},
      {0x2000000a, "amf_", "536870922"},
      {6, "arf_", "arf_blend_in_1|arf_blend_in_3"},
      {0x10000004, "arf_", "arf_blend_in_3|arf_cyclic"},
      {0x400, "arf_", "1024"},
      {0xffffffffffffffffull, "acf_", "18446744073709551615"},
  };
  for (const Case& c : cases) EXPECT_EQ(AnimationFlagsText(c.value, c.prefix), c.text) << c.value << c.prefix;
}

// Four declared, three present: two sequences, none, and a name that ends
// the file.
constexpr std::string_view kActions =
    "4\r\n"
    " stand 0 16777216  2\r\n"
    "  3.000000 anim_human 50 52 268435460 0 0.000000 0.000000 0.000000  0.250000 \r\n"
    "  1.5 anim_human 60 62 6 7 1.0 -2.5 0.125  0.75 \r\n"
    " jump 768 14  0\r\n"
    " walk\r\n";

TEST(Animations, Load) {
  test::TempDir dir;
  auto animations = LoadAnimations(ConversionContext{}, dir.Write("actions.txt", kActions), LoadMode::kFull);
  ASSERT_TRUE(animations);
  // The declared count of 4 is an upper limit here: the records that were found are returned
  // although the file ends early.
  ASSERT_EQ(animations->size(), 3u);

  const CModuleAnimation& stand = (*animations)[0];
  EXPECT_EQ(stand.index, 0);
  EXPECT_EQ(stand.id, "anim_stand");
  EXPECT_EQ(stand.master_flags, 16777216u);
  ASSERT_TRUE(stand.sequences);
  ASSERT_EQ(stand.sequences->size(), 2u);
  // Checking the second sequence shows that the reader consumed exactly the ten fields of the
  // first; one token more or less would shift each value here.
  const CModuleAction& second = (*stand.sequences)[1];
  EXPECT_FLOAT_EQ(second.duration, 1.5f);
  EXPECT_EQ(second.resource, "anim_human");
  EXPECT_EQ(second.begin_frame, 60);
  EXPECT_EQ(second.end_frame, 62);
  EXPECT_EQ(second.flags, 6u);
  EXPECT_EQ(second.parameter, 7);
  EXPECT_FLOAT_EQ(second.vector_y, -2.5f);
  EXPECT_FLOAT_EQ(second.last_value, 0.75f);

  // A count of zero leaves the list unset instead of empty, so code must test the pointer before
  // walking it.
  EXPECT_EQ((*animations)[1].sequence_count, 0);
  EXPECT_FALSE((*animations)[1].sequences);

  // The file ends right after this name, and the fields that could not be read stay zero or unset.
  const CModuleAnimation& walk = (*animations)[2];
  EXPECT_EQ(walk.index, 2);
  EXPECT_EQ(walk.id, "anim_walk");
  EXPECT_EQ(walk.flags, 0u);
  EXPECT_FALSE(walk.sequences);

  // Names only: the same records, their ids alone, and the same failure.
  LoadFailure full_failure, names_failure;
  // The file written above is read again in both modes, this time keeping the failures so that
  // they can be compared.
  test::Take(LoadAnimations(ConversionContext{}, dir.path() / "actions.txt", LoadMode::kFull), full_failure);
  auto names = test::Take(LoadAnimations(ConversionContext{}, dir.path() / "actions.txt", LoadMode::kNamesOnly), names_failure);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*names)[i].index, (*animations)[i].index);
    EXPECT_EQ((*names)[i].id, (*animations)[i].id);
    EXPECT_FALSE((*names)[i].sequences);
  }
  // Names-only loading has to step over the sequences correctly to meet the same end of file, even
  // though it stores none of them. A result with records can thus still be marked as failed.
  EXPECT_EQ(names_failure.Lines(), full_failure.Lines());
  EXPECT_TRUE(names_failure.FileFailed());
}

// Two billion sequences are declared and one is present, so memory must not be set aside by the
// declared count.
TEST(Animations, SequenceCountBeyondTheFileStopsWithTheTokens) {
  test::TempDir dir;
  auto animations = LoadAnimations(ConversionContext{},
                                   dir.Write("actions.txt", "1\r\n stand 0 0 2000000000\r\n 1.0 r 0 1 0 0 0 0 0 0\r\n"),
                                   LoadMode::kFull);
  ASSERT_TRUE(animations);
  ASSERT_EQ(animations->size(), 1u);
  // The count keeps the declared number while the list holds what was read. Loops have to go by
  // the size of the list.
  EXPECT_EQ((*animations)[0].sequence_count, 2000000000);
  ASSERT_TRUE((*animations)[0].sequences);
  EXPECT_EQ((*animations)[0].sequences->size(), 1u);
}

TEST(WriteAnimations, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("actions.txt", kActions);
  CModuleDatabase database;
  // FilePath resolves names against this folder, so it must be set before the writer is called.
  database.folder = dir.path();
  std::filesystem::path output = dir.path() / "module_animations.py";
  ASSERT_TRUE(WriteAnimations(database, context, database.FilePath("actions.txt"), output));
  std::string out = test::ReadFile(output);
  // Stops the test before substr, which throws when the start lies beyond the end.
  ASSERT_GE(out.size(), kPreambleLength);
  // Ties the constant to the list header's end. If the header were missing, npos plus its length
  // would wrap to a small number and still fail.
  EXPECT_EQ(out.find(kListHeader) + kListHeader.size(), kPreambleLength);
  EXPECT_TRUE(out.starts_with("from header_common import *\r\nfrom header_animations import *\r\n\r\n#"));
  // The flags pass through the naming tested above: 268435460 is 0x10000004 and becomes
  // arf_blend_in_3|arf_cyclic, and 768 is 0x300. The anim_ prefix of the loaded id is not written.
  EXPECT_EQ(out.substr(kPreambleLength),
            "[\"stand\", 0, amf_client_prediction, \r\n"
            "[3.000000, \"anim_human\", 50, 52, arf_blend_in_3|arf_cyclic, 0, (0.000000, 0.000000, 0.000000), 0.250000],\r\n"
            "[1.500000, \"anim_human\", 60, 62, arf_blend_in_1|arf_blend_in_3, 7, (1.000000, -2.500000, 0.125000), 0.750000],\r\n"
            "],\r\n"
            "\r\n"
            "[\"jump\", acf_enforce_lowerbody|acf_enforce_rightside, amf_priority_jump|amf_priority_cancel, \r\n"
            "],\r\n"
            "\r\n"
            "[\"walk\", 0, 0, \r\n"
            "],\r\n"
            "\r\n"
            "\r\n]");
}

// "0.0 0.0 0.0" and "0.0" are the compiler's texts for a vector and a last
// value left out; a parameter beyond 32 bits stays whole.
TEST(WriteAnimations, ShortFormFieldsLeftOut) {
  ConversionContext context;
  test::TempDir dir;
  // The four lines cover each combination. With a last value but no vector, None holds the
  // vector's place. The final line has the same zeros spelled 0.000000 and is written in full, so
  // the text decides and not the number.
  dir.Write("actions.txt",
            "1\r\n a 0 0  4\r\n"
            "  1.0 r 1 2 0 3938413375 0.0 0.0 0.0 0.0 \r\n"
            "  1.0 r 1 2 0 0 0.0 0.0 0.0 0.5 \r\n"
            "  1.0 r 1 2 0 0 0.0 1.0 0.0 0.0 \r\n"
            "  1.0 r 1 2 0 0 0.000000 0.0 0.0 0.000000 \r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteAnimations(database, context, database.FilePath("actions.txt"), dir.path() / "out.py"));
  EXPECT_EQ(test::ReadFile(dir.path() / "out.py").substr(kPreambleLength),
            "[\"a\", 0, 0, \r\n"
            "[1.000000, \"r\", 1, 2, 0, 3938413375],\r\n"
            "[1.000000, \"r\", 1, 2, 0, 0, None, 0.500000],\r\n"
            "[1.000000, \"r\", 1, 2, 0, 0, (0.000000, 1.000000, 0.000000)],\r\n"
            "[1.000000, \"r\", 1, 2, 0, 0, (0.000000, 0.000000, 0.000000), 0.000000],\r\n"
            "],\r\n\r\n\r\n]");
}

}  // namespace
}  // namespace zce
