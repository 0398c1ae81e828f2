// The code pages' colouring, gutter numbers and try matching, as data.
#include "window/colouring.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zce {
namespace {

// The token of the span that covers position, if any.
std::optional<Token> TokenAt(const std::vector<Span>& spans, size_t position) {
  // The end is exclusive: a span with start 5 and length 1 covers position 5 only. The first span
  // that fits wins, and a gap between spans gives nullopt.
  for (const Span& span : spans) {
    if (position >= span.start && position < span.start + span.length) return span.token;
  }
  return std::nullopt;
}

// The lambda keeps a reference to the vector, so the vector must outlive the PageLines. A
// temporary passed within the same full expression, as in the TryChain calls below, lives long
// enough.
PageLines LinesOf(const std::vector<std::u16string>& lines) {
  return {lines.size(), [&lines](size_t i) { return std::u16string_view(lines[i]); }};
}

TEST(ColouringTest, ModuleCodeSpansNameEachPiece) {
  const std::u16string assign = u"(assign, reg1, 5),";
  const std::u16string flagged = u"    (neg|this_or_next|eq, \":var_1\", \"$g_x\", -3),";
  const std::u16string strings =
      u"(str_store_string, s5, \"@你好 {reg0}\"), (troop_get_slot, pos2, \"trp_player\", \"itm_x\"),";
  // A token of nullopt means that the piece must be covered by no span and so stays uncoloured.
  struct Case {
    const char* name;
    std::u16string line;
    std::u16string at;  // the piece looked at, first and last character
    std::optional<Token> token;
  } cases[] = {
      {"operation", assign, u"assign", Token::kOperation},
      {"register", assign, u"reg1", Token::kRegister},
      {"number", assign, u"5", Token::kNumber},
      {"neg|", flagged, u"neg|", Token::kFlag},
      {"this_or_next|", flagged, u"this_or_next|", Token::kFlag},
      {"flagged operation", flagged, u"eq", Token::kOperation},
      {"local variable", flagged, u"\":var_1\"", Token::kLocal},
      {"global variable", flagged, u"\"$g_x\"", Token::kGlobal},
      {"negative number", flagged, u"-3", Token::kNumber},
      {"string register", strings, u"s5", Token::kRegister},
      {"quick string", strings, u"\"@你好 {reg0}\"", Token::kQuickString},
      {"second operation", strings, u"troop_get_slot", Token::kOperation},
      {"position register", strings, u"pos2", Token::kRegister},
      {"troop", strings, u"\"trp_player\"", Token::kRecord},
      {"item", strings, u"\"itm_x\"", Token::kRecord},
      {"other string", u"(eq, \"plain\", 1),", u"\"plain\"", Token::kString},
      {"comment", u"# (assign, reg1, 5),", u"assign", Token::kComment},
      {"comment after a statement", u"(try_end), # done", u"# done", Token::kComment},
      {"unknown operation", u"(no_such_op, 1),", u"no_such_op", std::nullopt},
      {"constant", u"(eq, slot_troop_x, 1),", u"slot_troop_x", std::nullopt},
      {"register-like word", u"(eq, register, 1),", u"register", std::nullopt},
      {"register of four digits", u"(eq, reg1000, 1),", u"reg1000", std::nullopt},
      {"hex number", u"(assign, reg1, 0x1f),", u"0x1f", Token::kNumber},
      {"unclosed quote", u"(eq, \":x", u"\":x", Token::kLocal},
  };
  for (const Case& c : cases) {
    const std::vector<Span> spans = ModuleCodeSpans(c.line);
    // find returns the first occurrence, so a piece in the table must not turn up earlier in its
    // line than the place that is meant.
    const size_t position = c.line.find(c.at);
    ASSERT_NE(position, std::u16string::npos) << c.name;
    EXPECT_EQ(TokenAt(spans, position), c.token) << c.name;
    // The last character shows that the span does not stop short: for "neg|" the bar has to belong
    // to the flag as well.
    EXPECT_EQ(TokenAt(spans, position + c.at.size() - 1), c.token) << c.name;
  }
}

// Whole lists are compared, so the parameters after the count must have no span. Leading blanks
// count towards the start: the 4 in "  4" begins at 2.
TEST(ColouringTest, TextCodeSpansAreOpcodeAndCount) {
  EXPECT_EQ(TextCodeSpans(u"2133 2 72057594037927937 5 "),
            (std::vector<Span>{{0, 4, Token::kOpcode}, {5, 1, Token::kCount}}));
  EXPECT_EQ(TextCodeSpans(u"  4"), (std::vector<Span>{{2, 1, Token::kOpcode}}));
  EXPECT_TRUE(TextCodeSpans(u"   ").empty());
}

TEST(ColouringTest, DarkColoursAreLightOnDarkBackgrounds) {
  EXPECT_TRUE(IsDarkColour(0x1e1e1e));
  EXPECT_FALSE(IsDarkColour(0xffffff));
  // Goes through the tokens by number, so it relies on their values running from 0 to kTokenCount
  // - 1. The light style of kCount is exempt from the darkness check.
  for (int i = 0; i < kTokenCount; ++i) {
    EXPECT_FALSE(IsDarkColour(StyleOf(static_cast<Token>(i)).dark)) << i;
    EXPECT_TRUE(IsDarkColour(StyleOf(static_cast<Token>(i)).light) || static_cast<Token>(i) == Token::kCount) << i;
  }
}

// Statements with comments, blanks and two statements on one line.
const std::vector<std::u16string> kScript = {
    u"# greeting",                                // none
    u"(try_begin),",                              // 1
    u"    (eq, reg1, 0),",                        // 2
    u"",                                          // none
    u"    (assign, reg2, 1), (assign, reg3, 2),", // 3 and 4
    u"# (not, a, statement)",                     // none
    u"(try_end),",                                // 5
    u"(try_begin),",                              // 6
    u"    (no_such_op, 1),",                      // 7
    u"(try_end),",                                // 8
};

TEST(ColouringTest, ModuleCodeGutterNumbersEachLineByItsFirstStatement) {
  LineNumbering numbering(true);
  const PageLines lines = LinesOf(kScript);
  const int expected[] = {0, 1, 2, 0, 3, 0, 5, 6, 7, 8};
  for (size_t line = 0; line < kScript.size(); ++line) EXPECT_EQ(numbering.NumberOf(lines, line), expected[line]) << line;
  // A line past the end has no number either.
  EXPECT_EQ(numbering.NumberOf(lines, kScript.size()), 0);
  // An error's number goes to the line that holds the statement.
  const struct {
    int number;
    long line;
  } go_to[] = {{1, 1}, {3, 4}, {4, 4}, {5, 6}, {8, 9}, {9, -1}, {0, -1}};
  for (const auto& c : go_to) EXPECT_EQ(numbering.LineOf(lines, c.number), c.line) << c.number;

  // A changed line renumbers the lines below it.
  std::vector<std::u16string> edited = kScript;
  // A comment becomes two statements, so every later number grows by two: the last line goes from
  // 8 to 10.
  edited[0] = u"(try_begin), (try_end),";
  // Names the first line that changed, before the numbering is asked about the new text.
  numbering.Invalidate(0);
  EXPECT_EQ(numbering.NumberOf(LinesOf(edited), 9), 10);
  EXPECT_EQ(numbering.NumberOf(LinesOf(edited), 0), 1);
}

TEST(ColouringTest, TextCodeGutterNumbersLineNAsOperationN) {
  LineNumbering numbering(false);
  const std::vector<std::u16string> text = {u"4 0 ", u"31 2 1 0 ", u"3 0 "};
  for (size_t line = 0; line < text.size(); ++line) EXPECT_EQ(numbering.NumberOf(LinesOf(text), line), int(line + 1));
  EXPECT_EQ(numbering.LineOf(LinesOf(text), 3), 2);
  EXPECT_EQ(numbering.LineOf(LinesOf(text), 4), -1);
}

TEST(ColouringTest, StatementsOnALineCountUpToAFailure) {
  EXPECT_EQ(StatementsOnLine(u"(assign, reg1, 1), (assign, reg2, 2),"), 2);
  EXPECT_EQ(StatementsOnLine(u"# (assign, reg1, 1),"), 0);
  // The statements before the one that fails.
  EXPECT_EQ(StatementsOnLine(u"(assign, reg1, 1), (assign reg2 2"), 1);
}

// Asking from the opener, an else_try or the end gives the same list of lines. A line within the
// body, or one past the end, gives an empty list.
TEST(ColouringTest, TryChainsMarkOpenerElseTrysAndEnd) {
  const std::vector<std::u16string> nested = {
      u"(try_for_range, \":i\", 0, 5),",
      u"    (try_begin),",
      u"        (eq, \":i\", 1),",
      u"    (else_try),",
      u"        (this_or_next|eq, 1, 1), (try_begin), (try_end),",
      u"    (try_end),",
      u"(try_end),",
  };
  using Lines = std::vector<size_t>;
  const std::pair<size_t, Lines> cases[] = {
      {0, {0, 6}}, {1, {1, 3, 5}}, {3, {1, 3, 5}}, {5, {1, 3, 5}}, {6, {0, 6}}, {2, {}}, {4, {}}, {7, {}},
  };
  for (const auto& [line, chain] : cases) EXPECT_EQ(TryChain(LinesOf(nested), line), chain) << line;

  // An else_try of an outer chain behind a nested one; the old names too.
  const std::vector<std::u16string> old_names = {u"(try_begin),", u"  (try_begin),", u"  (else_try_begin),",
                                                 u"  (end_try),", u"(else_try),",     u"(try_end),"};
  EXPECT_EQ(TryChain(LinesOf(old_names), 4), (Lines{0, 4, 5}));
  EXPECT_EQ(TryChain(LinesOf(old_names), 2), (Lines{1, 2, 3}));
  // An opener without its end, an else_try without its opener: nothing.
  EXPECT_EQ(TryChain(LinesOf({u"(try_begin),", u"(eq, 1, 0),"}), 0), Lines{});
  EXPECT_EQ(TryChain(LinesOf({u"(else_try),", u"(try_end),"}), 0), Lines{});
}

}  // namespace
}  // namespace zce
