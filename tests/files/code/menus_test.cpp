/*
 * Checks how game menus and their nested options are read and printed. A menu carries a flag word
 * that may exceed 32 bits, a block of its own and a declared number of options, each with two more
 * blocks and perhaps a door. The loader keeps the declared number beside the options it really
 * found, and the writer uses the difference to mark those that are missing. Broken blocks are
 * tried last, to show that reading goes on behind them.
 */
#include "files/code/menus.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/context.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

// Named bits are taken out and the rest is added as a number: 4114 is 4112 plus an unnamed 2, and
// 4294967295 less the five named bits (4881) leaves 4294962414. A word beyond 32 bits prints
// whole, even when it contains a named bit: 4294967312 is 2^32 + 16.
TEST(Menus, FlagsText) {
  struct Case {
    const char* word;
    const char* text;
  } cases[] = {
      {"4112", "mnf_auto_enter|mnf_scale_picture"},
      {"2", "2"},
      {"4114", "mnf_auto_enter|mnf_scale_picture|2"},
      {"0", "0"},
      {"769", "mnf_disable_all_keys|mnf_enable_hot_keys|mnf_join_battle"},
      {"4294967295",
       "mnf_auto_enter|mnf_disable_all_keys|mnf_enable_hot_keys|mnf_join_battle|mnf_scale_picture|4294962414"},
      {"4294967312", "4294967312"},
      {"18374686479671624192", "18374686479671624192"},
  };
  for (const Case& c : cases) {
    CModuleMenu menu;
    menu.flags = WideInteger::Parse(c.word, 10);
    // Loaded menus hold their flags in base 16, so the hand-made one is brought to the same form.
    menu.flags.ConvertBase(16);
    EXPECT_EQ(MenuFlagsText(menu), c.text) << c.word;
  }
  // A menu whose flags were never set prints as zero.
  EXPECT_EQ(MenuFlagsText(CModuleMenu{}), "0");
}

// Three menus over a count of 4: options with and without conditions and
// doors, a declared option that is missing, a menu without block, an id
// without prefix, and a menu whose tokens run out before its option count.
constexpr std::string_view kMenusText =
    "menusfile version 1\r\n"
    " 4\r\n"
    "menu_start_game 4112 Welcome_\"friend\" none 1 2040 0 3\r\n"
    " mno_go  1 31 2 1 0  Go_on  1 2040 0  door_1  mno_back  0  Back  0  . \r\n"
    "town 2 In_town. pic_town 0 1\r\n"
    " mno_leave 0 Leave 0\r\n"
    "menu_big 4294967312 Big. none 0\r\n"
    "\r\n";

TEST(Menus, LoadBothModes) {
  test::TempDir dir;
  std::filesystem::path path = dir.Write("menus.txt", kMenusText);
  auto names = LoadMenus(ConversionContext{}, path, LoadMode::kNamesOnly);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 3u);
  // The file's "menu_" prefix becomes "mnu_"; an id without it, such as "town", is kept as it
  // stands.
  EXPECT_EQ((*names)[0].id, "mnu_start_game");
  EXPECT_EQ((*names)[1].id, "town");
  EXPECT_EQ((*names)[2].id, "mnu_big");
  EXPECT_EQ((*names)[2].index, 2);
  // Option lines are passed over in this mode: they neither appear as menus nor fill the list.
  EXPECT_FALSE((*names)[0].options);

  auto menus = LoadMenus(ConversionContext{}, path, LoadMode::kFull);
  ASSERT_TRUE(menus);
  ASSERT_EQ(menus->size(), 3u);
  const CModuleMenu& start = (*menus)[0];
  EXPECT_EQ(start.id, "mnu_start_game");
  EXPECT_EQ(start.flags.base(), 16);
  EXPECT_EQ(start.flags.ToText(10), "4112");
  // Unlike a dialog line, a menu's text is converted while loading: underscores are already spaces
  // and quotes already escaped.
  EXPECT_EQ(start.text, "Welcome \\\"friend\\\"");
  EXPECT_EQ(start.mesh, "none");
  ASSERT_TRUE(start.block);
  // The declared count stays 3 although only two options follow.
  EXPECT_EQ(start.option_count, 3);
  ASSERT_TRUE(start.options);
  ASSERT_EQ(start.options->size(), 2u);
  const CModuleMenuOption& go = (*start.options)[0];
  EXPECT_EQ(go.id, "mno_go");
  EXPECT_EQ(go.index, 0);
  EXPECT_TRUE(go.conditions);
  EXPECT_EQ(go.text, "Go on");
  EXPECT_TRUE(go.consequences);
  EXPECT_EQ(go.door, "door 1");
  // Options are not numbered: the second one has index 0 as well, so only its place in the list
  // tells it apart.
  EXPECT_EQ((*start.options)[1].index, 0);
  EXPECT_EQ((*menus)[1].option_count, 1);
  // An option without a door has an empty string here, and the writer then prints no door
  // argument.
  EXPECT_EQ((*(*menus)[1].options)[0].door, "");
  EXPECT_FALSE((*menus)[2].options);
}

TEST(Menus, WritesEntries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("menus.txt", kMenusText);
  CModuleDatabase database;
  database.folder = dir.path();
  std::filesystem::path out = dir.path() / "module_game_menus.py";
  // Empty blocks print in two ways: a menu's block and an option's conditions shrink to [], while
  // an option's consequences keep their open brackets. The third option declared by the first menu
  // is replaced by a comment.
  ASSERT_TRUE(WriteMenus(database, context, database.FilePath("menus.txt"), out));
  std::string expected(kMenusPreamble);
  expected +=
      "(\"start_game\", mnf_auto_enter|mnf_scale_picture,\r\n"
      "\"Welcome \\\"friend\\\"\",\r\n"
      "\"none\", \r\n[\r\n    (change_screen_return),\r\n],\r\n[\r\n"
      "    (\"go\", \r\n    [\r\n        (eq, 1, 0),\r\n    ],\r\n    \"Go on\",\r\n"
      "    [\r\n        (change_screen_return),\r\n    ], \"door 1\"),\r\n\r\n"
      "    (\"back\", [],\r\n    \"Back\",\r\n    [\r\n    ], \".\"),\r\n\r\n"
      "    # Option not found\r\n"
      "]),\r\n\r\n"
      "(\"town\", 2,\r\n\"In town.\",\r\n\"pic town\", [],\r\n[\r\n"
      "    (\"leave\", [],\r\n    \"Leave\",\r\n    [\r\n    ]),\r\n\r\n"
      "]),\r\n\r\n"
      "(\"big\", 4294967312,\r\n\"Big.\",\r\n\"none\", [],\r\n[\r\n]),\r\n\r\n"
      "\r\n]";
  EXPECT_EQ(test::ReadFile(out), expected);
}

// Blocks print as they are read: the menu's block and both blocks of its
// option fail at their second operation and keep only their error lines.
TEST(Menus, BlocksFailingLateKeepOnlyTheirErrorLines) {
  ConversionContext context;
  test::TempDir dir;
  // Each block holds a valid 2040 and then an operation whose parameter count is a letter. Reading
  // goes on right after that letter: the 1 behind x is still taken as the option count, and A
  // behind y as the option's text.
  dir.Write("menus.txt",
            "menusfile version 1\r\n 1\r\nmenu_m 0 M none 2 2040 0 31 x 1\r\n"
            " mno_a  2 2040 0 31 y  A  2 2040 0 31 z \r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  std::filesystem::path out = dir.path() / "module_game_menus.py";
  ASSERT_TRUE(WriteMenus(database, context, database.FilePath("menus.txt"), out));
  // The three blocks fail in the same way and share this line; only the indentation before it
  // differs.
  const std::string error = "# Error found on line 2: Invalid Operation - Not a Decimal Number\r\n";
  EXPECT_EQ(test::ReadFile(out), std::string(kMenusPreamble) + "(\"m\", 0,\r\n\"M\",\r\n\"none\", \r\n[\r\n    " +
                                     error + "],\r\n[\r\n    (\"a\", \r\n    [\r\n        " + error +
                                     "    ],\r\n    \"A\",\r\n    [\r\n        " + error +
                                     "    ]),\r\n\r\n]),\r\n\r\n\r\n]");
}

}  // namespace
}  // namespace zce
