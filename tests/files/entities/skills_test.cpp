/*
 * Checks skills from skills.txt to Python source: flag naming, loading, and the written bytes. The
 * file has no version header; it starts with the record count and continues as a stream of tokens,
 * five to a skill, with line breaks carrying no meaning. A stream that ends too soon still yields
 * the skills read so far together with a failure, whereas an unreadable count yields no list.
 */
#include "files/entities/skills.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

using test::ReadFile;
using test::TempDir;

TEST(SkillFlagText, BaseAttributeThenFlags) {
  // The low bits select the base attribute, which is written even when it is 0. The other bits
  // follow: 0x112 is attribute 2 plus 0x10 and 0x100. 0x8 lies outside the attribute and has no
  // name, so it trails as a number, like 0x10000 in the last row.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "sf_base_att_str"},
      {1, "sf_base_att_agi"},
      {2, "sf_base_att_int"},
      {3, "sf_base_att_cha"},
      {0x112, "sf_base_att_int|sf_effects_party|sf_inactive"},
      {0x13, "sf_base_att_cha|sf_effects_party"},
      {0x8, "sf_base_att_str|8"},
      {0x10113, "sf_base_att_cha|sf_effects_party|sf_inactive|65536"},
  };
  for (const auto& [flags, text] : cases) EXPECT_EQ(SkillFlagText(flags), text) << flags;
}

TEST(LoadSkills, FiveTokensPerSkillWhateverTheLines) {
  TempDir dir;
  auto skills = LoadSkills(ConversionContext{},
                           dir.Write("skills.txt",
                                     "3\r\n"
                                     "skl_trade Trade 19 10 Lowers_the_\"trade\"_penalty.\r\n"
                                     "skl_riding\r\nRiding 1\r\n6 Ride_faster.\r\n"
                                     "skl_cut Cut 2\r\n"),
                           LoadMode::kFull);
  ASSERT_TRUE(skills);
  ASSERT_EQ(skills->size(), 3u);
  EXPECT_EQ((*skills)[0].description, "Lowers the \\\"trade\\\" penalty.");
  EXPECT_EQ((*skills)[0].flags, 19);
  EXPECT_EQ((*skills)[1].id, "skl_riding");
  EXPECT_EQ((*skills)[1].maximum_level, 6);
  EXPECT_EQ((*skills)[1].description, "Ride faster.");
  EXPECT_EQ((*skills)[2].index, 2);
  EXPECT_EQ((*skills)[2].maximum_level, 0);
  EXPECT_TRUE((*skills)[2].description.empty());

  // A count of 42 with tokens for two skills gives two and a failure; a first
  // line that is not a number gives none.
  LoadFailure failure;
  auto few = test::Take(LoadSkills(ConversionContext{}, dir.Write("skills.txt", "42\r\nskl_a A 0 1 a\r\nskl_b B 0 1 b\r\n"),
                        LoadMode::kFull), failure);
  ASSERT_TRUE(few);
  EXPECT_EQ(few->size(), 2u);
  EXPECT_EQ(failure.Describe(), "skills.txt: ends after 2 of its 42 declared records");
  EXPECT_FALSE(test::Take(LoadSkills(ConversionContext{}, dir.Write("skills.txt", "skills\r\nskl_a A 0 1 a\r\n"), LoadMode::kFull), failure));
  EXPECT_EQ(failure.Describe(), "skills.txt: has an unreadable record count \"skills\"");
  EXPECT_FALSE(LoadSkills(ConversionContext{}, dir.path() / "missing.txt", LoadMode::kFull));
}

TEST(WriteSkills, ByteExact) {
  ConversionContext context;
  TempDir dir;
  dir.Write("skills.txt",
            "3\r\n"
            "skl_trade Trade 19 10 Lowers_the_trade_penalty_by_5%%.\r\n"
            "skl_reserved_1 Reserved 259 10 Unused.\r\n"
            "ironflesh Ironflesh 0 10 More_hit_points.\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteSkills(database, context, database.FilePath("skills.txt"), dir.path() / "module_skills.py"));
  // Flags 19 are 0x13, attribute 3 plus 0x10, and 259 is 0x103, attribute 3 plus 0x100. The
  // doubled percent sign passes through unchanged. An id without the skl_ prefix is written whole.
  EXPECT_EQ(ReadFile(dir.path() / "module_skills.py"),
            std::string(kSkillsPreamble) +
                "(\"trade\", \"Trade\", sf_base_att_cha|sf_effects_party, 10, \"Lowers the trade penalty by 5%%.\"),\r\n"
                "(\"reserved_1\", \"Reserved\", sf_base_att_cha|sf_inactive, 10, \"Unused.\"),\r\n"
                "(\"ironflesh\", \"Ironflesh\", sf_base_att_str, 10, \"More hit points.\"),\r\n"
                "\r\n]");
}

}  // namespace
}  // namespace zce
