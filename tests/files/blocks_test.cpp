// Block addresses read and printed, and the seed files an edit appends to.
#include <gtest/gtest.h>

#include <string>

#include "files/blocks.h"

namespace zce {
namespace {

// The address is compared in its normalized form: a first occurrence loses its #1 and "03" becomes
// 3. In "script:a#2#1" the #1 stays, since "script:a#2" would mean the second block named a.
TEST(BlockAddresses, ReadAsBlocksListsThem) {
  const struct {
    const char* text;
    const char* address;  // empty: no address
  } cases[] = {
      {"script:game_start", "script:game_start"},
      {"script:game_start#1", "script:game_start"},
      {"script:x#2", "script:x#2"},
      {"script:a#2#1", "script:a#2#1"},  // an id that ends as a repeat would keeps its #1
      {"script:", "script:"},
      {"simple_trigger:12", "simple_trigger:12"},
      {"trigger:03:consequences", "trigger:3:consequences"},
      {"dialog:dlga_start:close_window#3:conditions", "dialog:dlga_start:close_window#3:conditions"},
      {"menu:mnu_town", "menu:mnu_town"},
      {"menu_option:mnu_town:mno_leave#2:consequences", "menu_option:mnu_town:mno_leave#2:consequences"},
      {"mission_template:town_default:2:conditions", "mission_template:town_default:2:conditions"},
      {"item:itm_torch:0", "item:itm_torch:0"},
      {"tableau_material:tab_banner", "tableau_material:tab_banner"},
      {"scripts:game_start", ""},
      {"game_start", ""},
      {"simple_trigger:x", ""},
      {"trigger:1:both", ""},
      {"trigger:1", ""},
      {"item:itm_torch", ""},
      {"item:itm_torch:-1", ""},
  };
  for (const auto& c : cases) {
    std::string why;
    std::optional<BlockAddress> address = ParseBlockAddress(c.text, why);
    EXPECT_EQ(address ? address->text : "", c.address) << c.text;
    // A reason is given exactly when no address is.
    EXPECT_EQ(why.empty(), address.has_value()) << c.text;
  }
}

TEST(BlockSeedFiles, AdditionsAppendInTheFilesLineEnds) {
  EXPECT_EQ(WithGlobals("a\r\nb\r\n", {"c"}), "a\r\nb\r\nc\r\n");
  // The last line lacks its line end, so one is added before the new names, in the file's own "\n"
  // style. An empty file has no style to follow and gets "\r\n".
  EXPECT_EQ(WithGlobals("a\nb", {"c", "d"}), "a\nb\nc\nd\n");
  EXPECT_EQ(WithGlobals("", {"c"}), "c\r\n");

  std::string why;
  const std::vector<ModuleAdditions::NewQuickString> added = {{"qstr_c", "c_d"}};
  EXPECT_EQ(WithQuickStrings("2\r\nqstr_a a\r\nqstr_b b\r\n", added, why), "3\r\nqstr_a a\r\nqstr_b b\r\nqstr_c c_d\r\n");
  // The new count is the first line's number plus the additions, 9 + 1 = 10, although only one
  // record is present.
  EXPECT_EQ(WithQuickStrings("9\nqstr_a a", added, why), "10\nqstr_a a\nqstr_c c_d\n");
  // Without a readable count nothing is appended: the result is empty and the reason names the
  // file.
  EXPECT_EQ(WithQuickStrings("x\r\n", added, why), std::nullopt);
  EXPECT_EQ(why, "quick_strings.txt: its first line holds no record count");
}

}  // namespace
}  // namespace zce
