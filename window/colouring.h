// What the code pages colour and how their gutters number lines, as data:
// every face draws the same spans and numbers. Lines are UTF-16, as both
// toolkits hold text, and spans count UTF-16 units.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace zce {

// What a piece of page text is.
enum class Token {
  kOperation,    // a known operation name
  kFlag,         // neg| and this_or_next|
  kRegister,     // reg1, s5, pos2
  kLocal,        // ":var_1"
  kGlobal,       // "$g_x"
  kQuickString,  // "@..."
  kRecord,       // "trp_...", "itm_..."
  kString,       // any other quoted text
  kNumber,
  kComment,
  kOpcode,  // Text_Code: the operation's number
  kCount,   // Text_Code: its parameter count
};
inline constexpr int kTokenCount = 12;

struct Span {
  size_t start = 0;
  size_t length = 0;
  Token token = Token::kNumber;
  bool operator==(const Span&) const = default;
};

// One line of Module_System_Code: operation names and their flag prefixes,
// registers, variables, quick strings, record identifiers, numbers, comments.
std::vector<Span> ModuleCodeSpans(std::u16string_view line);
// One line of Text_Code: its first number is the opcode, the second the count.
std::vector<Span> TextCodeSpans(std::u16string_view line);

// One colour of the scheme, as 0xRRGGBB for a light and a dark background.
struct TokenStyle {
  unsigned light = 0;
  unsigned dark = 0;
  bool bold = false;
  bool italic = false;
};
const TokenStyle& StyleOf(Token token);
// The background that marks a try block's chain.
inline constexpr unsigned kMatchBackgroundLight = 0xffe79a;
inline constexpr unsigned kMatchBackgroundDark = 0x5a4a10;
// True when a background colour (0xRRGGBB) is dark.
bool IsDarkColour(unsigned rgb);

// Statements that start on one line of Module_System_Code, counted as the
// conversion counts them (a line whose statement fails still starts the
// statements up to it).
int StatementsOnLine(std::u16string_view line);

// The lines of a page, by index, from the face's own storage. A view
// handed out needs to stay valid only until the next call.
struct PageLines {
  size_t count = 0;
  std::function<std::u16string_view(size_t)> line;
};

// Gutter numbers as conversion errors count lines: on Module_System_Code
// each line the number of its first statement (0: none, for comments and
// blank lines); on Text_Code line N is operation N. An incremental count,
// so a face can renumber from the first changed line.
class LineNumbering {
 public:
  explicit LineNumbering(bool module_code) : module_code_(module_code) {}
  // The lines from `line` on have changed (or were removed).
  void Invalidate(size_t line);
  // The number beside a line (0: none).
  int NumberOf(const PageLines& lines, size_t line);
  // The line that holds statement (or operation) `number`; -1 when none does.
  long LineOf(const PageLines& lines, int number);

 private:
  void CountUpTo(const PageLines& lines, size_t line);

  bool module_code_;
  // Per line: statements starting on it, and statements before it; valid
  // for lines below counted_.
  std::vector<int> statements_;
  std::vector<int> first_statement_;
  size_t counted_ = 0;
};

// The lines of the try block chain at `line` (its opener, each else_try of
// its own, its try_end), in order; empty when the line's first statement is
// none of them or the chain is not closed.
std::vector<size_t> TryChain(const PageLines& lines, size_t line);

}  // namespace zce
