// The ids and stored texts the module system gives new quick strings, as its
// compiler writes them into quick_strings.txt.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/codepage.h"
#include "model/quick_string.h"

namespace zce {
namespace {

TEST(QuickStringIds, FormedAsTheModuleSystemFormsThem) {
  const std::set<std::string, std::less<>> taken = {"qstr_Breaking_camp...", "qstr_A_very_long_quick_st",
                                                    "qstr_Hello_World",      "qstr_Hello_World1",
                                                    "qstr_Zqw",              "qstr_Zq_w"};
  const struct {
    const char* stored;
    const char* id;
  } cases[] = {
      {"Breaking_camp..._and_more", "qstr_Breaking_camp..._and"},
      {"A_very_long_quick_string_text_two", "qstr_A_very_long_quick_str"},  // grows while the text has more
      {"Hello-World", "qstr_Hello_World2"},                                  // then takes a number
      {"punct!?.,;:()[]<>%&*#@", "qstr_punct!?.;:__[]<>%&*"},               // cut at 20, then , left out
      {"tabs_and-dashes+plus=eq/slash'quote", "qstr_tabs_and_dashes+plus"},
      {"a,b,c,d,e,f,g,h,i,j,k,l", "qstr_abcdefghij"},
      {"Zq|w", "qstr_Zqw1"},
      {"Zq`w", "qstr_Zq_w1"},
      {"Mixed_CASE_Text", "qstr_Mixed_CASE_Text"},
      {"{s1}_has_{reg2}_denars", "qstr_{s1}_has_{reg2}_dena"},
      {"", "qstr_"},
  };
  auto is_taken = [&](std::string_view id) { return taken.find(id) != taken.end(); };
  for (const auto& c : cases) EXPECT_EQ(NewQuickStringId(c.stored, is_taken, CodePage{}), c.id) << c.stored;

  // A double-byte character is one of the 20.
  const std::string wide = std::string("\xb0\xa1") + std::string(19, 'x') + "yz";
  EXPECT_EQ(NewQuickStringId(wide, is_taken, CodePage::Named("GBK")), "qstr_" + wide.substr(0, 21));
}

TEST(QuickStringIds, StoredTextHasUnderscoresForBlanks) {
  EXPECT_EQ(StoredQuickStringText("He said \\\"hi\\\" to\tyou"), "He_said_\"hi\"_to_you");
  EXPECT_EQ(StoredQuickStringText("a\\b"), "a\\b");
}

}  // namespace
}  // namespace zce
