/*
 * Checks the path of party templates from party_templates.txt to Python source, first the naming
 * of personality values, then loading, then the written bytes. A template is one line of id, name
 * and four numbers followed by troop stacks that end at a negative troop index. Loading already
 * turns underscores into spaces and escapes quotes, so the writer gets names in display form.
 * References to icons, menus, factions and troops are resolved through the database tables, which
 * have to be filled before writing.
 */
#include "files/entities/party_templates.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/assets/map_icons.h"
#include "files/code/menus.h"
#include "files/entities/factions.h"
#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/named_records.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

using test::Named;
using test::ReadFile;
using test::TempDir;

// Sea raiders: icon 3, flags 0x6400, goods 5, gold 10.
const char kTemplates[] =
    "partytemplatesfile version 1\r\n3\r\n"
    "pt_kingdom_hero_party Kingdom_Hero_Party 0 0 0 137 4 5 10 0 6 1 3 1 -1 -1 -1 -1 \r\n"
    "pt_sea_raiders Sea_\"Raiders\" 721983315262858243 2 1 7 4 1 2 0 99 2 4 0 -1 \r\n"
    "village Village 7 0 0 256 -1 \r\n";

TEST(TemplatePersonalityText, LastRowFirstElseDecimal) {
  // Each value splits into a high digit for aggressiveness and a low digit for courage, so 0x89 is
  // 8 and 9, where the party version would give courage_8 and a leftover 1. aggressiveness_0 has
  // value 0 and appears in every named result. Any bit left over turns the whole value into
  // decimal: 0x138 less 0x30 and 0x8 leaves 0x100, so the text is 312 with no names.
  const std::pair<uint32_t, const char*> cases[] = {
      {0x89, "aggressiveness_8|aggressiveness_0|courage_9"},
      {0x0, "aggressiveness_0"},
      {0x7, "aggressiveness_0|courage_7"},
      {0x100, "256"},
      {0x138, "312"},  // aggressiveness_3 and courage_8 leave 0x100
      {0xFF, "aggressiveness_15|aggressiveness_0|courage_15"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TemplatePersonalityText(value), text) << value;
}

TEST(LoadPartyTemplates, StacksEndAtNegativeTroop) {
  TempDir dir;
  auto templates =
      LoadPartyTemplates(ConversionContext{}, dir.Write("party_templates.txt", kTemplates), LoadMode::kFull);
  ASSERT_TRUE(templates);
  ASSERT_EQ(templates->size(), 3u);
  const CModulePartyTemplate& hero = (*templates)[0];
  EXPECT_EQ(hero.name, "Kingdom Hero Party");
  EXPECT_EQ(hero.personality, 137u);
  // The numbers after personality 137 form groups of troop, smallest size, largest size and flags.
  // Here 4 5 10 0 and 6 1 3 1 make two stacks, and the first -1 ends the list.
  ASSERT_EQ(hero.stacks.size(), 2u);
  EXPECT_EQ(hero.stacks[1].index, 6);
  EXPECT_EQ(hero.stacks[1].stack_size, 1);
  EXPECT_EQ(hero.stacks[1].stack_maximum, 3);
  EXPECT_EQ(hero.stacks[1].stack_flags, 1);
  EXPECT_EQ((*templates)[1].name, "Sea \\\"Raiders\\\"");
  EXPECT_EQ((*templates)[1].flags, 721983315262858243ull);
  EXPECT_TRUE((*templates)[2].stacks.empty());

  templates = LoadPartyTemplates(ConversionContext{},
                                 dir.Write("party_templates.txt",
                                           "partytemplatesfile version 1\r\n3\r\n"
                                           "pt_cut Cut 0 0 0 0 4 1 2\r\n"
                                           "pt_short Short 0 0\r\n"
                                           "   \r\n"),
                                 LoadMode::kFull);
  ASSERT_TRUE(templates);
  ASSERT_EQ(templates->size(), 3u);
  // Missing numbers read as 0: once stacks begin, six are made.
  const CModulePartyTemplate& cut = (*templates)[0];
  ASSERT_EQ(cut.stacks.size(), 6u);
  EXPECT_EQ(cut.stacks[0].stack_maximum, 2);
  EXPECT_EQ(cut.stacks[0].stack_flags, 0);
  EXPECT_EQ(cut.stacks[5].index, 0);
  EXPECT_EQ((*templates)[1].menu, 0);
  EXPECT_TRUE((*templates)[1].stacks.empty());  // ended before the stacks
  EXPECT_TRUE((*templates)[2].id.empty());      // a line of blanks still takes an index
  EXPECT_EQ((*templates)[2].index, 2);
}

TEST(LoadPartyTemplates, NamesOnly) {
  TempDir dir;
  auto templates =
      LoadPartyTemplates(ConversionContext{}, dir.Write("party_templates.txt", kTemplates), LoadMode::kNamesOnly);
  ASSERT_TRUE(templates);
  ASSERT_EQ(templates->size(), 3u);
  EXPECT_EQ((*templates)[1].id, "pt_sea_raiders");
  EXPECT_TRUE((*templates)[1].name.empty());
  EXPECT_TRUE((*templates)[1].stacks.empty());
  // The header has to match before any record is read, so a first line without the version is
  // refused as kWrongHeader even though the declared count is 0.
  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadPartyTemplates(ConversionContext{}, dir.Write("party_templates.txt", "partytemplates\r\n0\r\n"),
                                  LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kWrongHeader);
}

TEST(WritePartyTemplates, ByteExact) {
  ConversionContext context;
  TempDir dir;
  dir.Write("party_templates.txt", kTemplates);
  CModuleDatabase database;
  database.folder = dir.path();
  database.map_icons = Named<CModuleObject>({{0, "icon_player"}, {3, "icon_town"}});
  database.menus = Named<CModuleObject>({{2, "mnu_raid"}});
  database.factions = Named<CModuleObject>({{1, "fac_pirates"}});
  database.troops = Named<CModuleObject>({{0, "trp_player"}, {4, "trp_a"}, {6, "trp_b"}});
  ASSERT_TRUE(WritePartyTemplates(database, context, database.FilePath("party_templates.txt"), dir.path() / "module_party_templates.py"));
  // Icon byte 0 writes no icon even on the first template; troop 99 is not in
  // the module and stays a number.
  EXPECT_EQ(ReadFile(dir.path() / "module_party_templates.py"),
            std::string(kPartyTemplatesPreamble) +
                "(\"kingdom_hero_party\", \"Kingdom Hero Party\", 0, 0, 0, "
                "aggressiveness_8|aggressiveness_0|courage_9, [(trp_a, 5, 10, 0),(trp_b, 1, 3, 1)]),\r\n"
                "(\"sea_raiders\", \"Sea \\\"Raiders\\\"\", pf_is_static|pf_label_large|pf_always_visible|"
                "carries_goods(5)|carries_gold(200)|icon_town, mnu_raid, fac_pirates, aggressiveness_0|courage_7, "
                "[(trp_a, 1, 2, 0),(99, 2, 4, 0)]),\r\n"
                "(\"village\", \"Village\", 7, 0, 0, 256, []),\r\n"
                "\r\n]");
}

}  // namespace
}  // namespace zce
