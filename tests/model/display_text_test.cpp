#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "model/codepage.h"
#include "model/display_text.h"
#include "model/line_ends.h"
#include "model/numbers.h"
#include "model/text_out.h"

namespace zce {
namespace {

TEST(TextHelpers, DisplayStripIsNumber) {
  EXPECT_EQ(DisplayText("Hello_\"world\"", CodePage{}), "Hello \\\"world\\\"");
  EXPECT_EQ(DisplayText("C:\\path_end\\", CodePage{}), "C:\\\\path end\\\\");
  EXPECT_EQ(DisplayText("plain", CodePage{}), "plain");
  struct Strip {
    const char* in;
    const char* out;
  } strips[] = {{"trp_player", "player"}, {"spr_", ""}, {"none", "none"}, {"scn_town_1", "town_1"},
                {"psys_fire", "fire"}, {"track_x", "track_x"}};
  for (const Strip& s : strips) EXPECT_EQ(StripPrefix(s.in), s.out) << s.in;
  EXPECT_TRUE(IsNumber("5"));
  EXPECT_TRUE(IsNumber("-1.5e3"));
  EXPECT_FALSE(IsNumber("\"trp_a\""));
  EXPECT_FALSE(IsNumber("reg5"));
  EXPECT_FALSE(IsNumber(""));
}

// Texts with nothing to escape take a shorter way on single-byte code pages;
// both ways must show every text alike, bytes above 0x7F kept as they are.
TEST(TextHelpers, DisplayTextSingleByteMatchesGeneral) {
  const CodePage latin = CodePage::Named("CP1252");
  const CodePage gbk = CodePage::Named("GBK");
  struct Case {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"", ""},
      {"_", " "},
      {"__a__", "  a  "},
      {"no_quote_here", "no quote here"},
      {"say_\"hi\"", "say \\\"hi\\\""},
      {"end\\", "end\\\\"},
      {"\"", "\\\""},
      {"caf\xE9_\xFF", "caf\xE9 \xFF"},
      {"\xE9\"_", "\xE9\\\" "},
      {std::string_view("a\0_b", 4), std::string_view("a\0 b", 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayText(c.in, latin), c.out) << ShownToken(c.in);
    const bool ascii = std::all_of(c.in.begin(), c.in.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (ascii) {
      EXPECT_EQ(DisplayText(c.in, gbk), c.out) << ShownToken(c.in);
    }
  }
}

// 0x81 0x5F is one GBK character whose second byte looks like '_', 0x81 0x5C
// one whose second byte looks like a backslash: each code page given reads
// them its own way, whatever the module's code page is.
TEST(TextHelpers, DoubleByteTrailIsNotAnUnderscore) {
  const CodePage gbk = CodePage::Named("GBK");
  const CodePage latin = CodePage::Named("CP1252");
  EXPECT_EQ(DisplayText("\x81\x5F_a", gbk), "\x81\x5F a");
  EXPECT_EQ(DisplayText("\x81\x5F_a", latin), "\x81  a");
  std::string blanks = "\x81\x5F_";
  EXPECT_EQ(BlankOut(blanks, '_', gbk), 1u);
  std::string escaped;
  AppendEscaped(escaped, "\x81\x5C\"", gbk);
  EXPECT_EQ(escaped, "\x81\x5C\\\"");
  escaped.clear();
  AppendEscaped(escaped, "\x81\x5C\"", latin);
  EXPECT_EQ(escaped, "\x81\\\\\\\"");
}

}  // namespace
}  // namespace zce
