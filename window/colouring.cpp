/*
 * Finds what to colour, number and highlight in the lines of a code page, working on text alone.
 * The span functions cut one line into token ranges, left to right and without overlap, and
 * StyleOf gives a token its look. LineNumbering turns lines into statement numbers and back
 * through a running total, which is counted only as far as asked and must be invalidated when a
 * line changes. TryChain keeps nothing between calls and matches try openers with their else and
 * end lines by nesting depth.
 */
#include "window/colouring.h"

#include <algorithm>
#include <optional>
#include <string>

#include "codec/parser.h"
#include "codec/vocabulary.h"
#include "model/context.h"

namespace zce {
namespace {

// In the order of Token.
constexpr TokenStyle kStyles[kTokenCount] = {
    {0x1a1aa6, 0xdcdcaa, true},          // operation
    {0x8b008b, 0xd291ff},                // flag
    {0xa05a00, 0xe5a65c},                // register
    {0x00787a, 0x4ec9b0},                // local
    {0xb8400b, 0xff9a72},                // global
    {0xa31515, 0xce9178},                // quick string
    {0x005f9e, 0x7cc4ff},                // record
    {0x795e26, 0xd7ba7d},                // string
    {0x0b7a4b, 0xb5cea8},                // number
    {0x707070, 0x8ca87c, false, true},   // comment
    {0x1a1aa6, 0xdcdcaa, true},          // opcode
    {0x8a8a8a, 0x8a8a8a},                // count
};

// Record identifiers by the prefixes the module system gives them.
constexpr std::u16string_view kRecordPrefixes[] = {
    u"trp_", u"itm_", u"fac_", u"scn_", u"spr_", u"snd_", u"qstr_", u"str_", u"mnu_", u"mt_", u"icon_", u"script_",
    u"prsnt_", u"p_", u"pt_", u"qst_", u"tab_", u"tableau_", u"mesh_", u"anim_", u"track_", u"psys_", u"skl_", u"ip_",
    u"sk_", u"mno_",
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// Beyond ASCII: letters of every script, not the punctuation and symbol
// blocks (nor the private-use code points that stand for raw bytes).
bool IsOtherLetter(char16_t c) {
  struct Range {
    char16_t first, last;
  };
  // 0xAA, 0xB5 and 0xBA fall between the ranges because they are letters. Surrogates are not
  // listed either, so both halves of a pair count as letters and a word holding one stays whole.
  constexpr Range kNotLetters[] = {{0x80, 0xA9},     {0xAB, 0xB4},     {0xB6, 0xB9},     {0xBB, 0xBF},
                                   {0xD7, 0xD7},     {0xF7, 0xF7},     {0x2000, 0x2BFF}, {0x3000, 0x303F},
                                   {0xE000, 0xF8FF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF0F}, {0xFF1A, 0xFF20},
                                   {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE0, 0xFFFF}};
  if (c < 0x80) return false;
  for (const Range& range : kNotLetters) {
    if (c >= range.first && c <= range.last) return false;
  }
  return true;
}
bool IsIdentifierChar(char16_t c) { return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || IsOtherLetter(c); }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }

// A register is a prefix and one to three digits: reg65, pos1 and s5 pass, while reg1234 and a
// bare reg do not.
bool IsRegister(std::u16string_view word) {
  for (std::u16string_view prefix : {u"reg", u"pos", u"s"}) {
    if (word.size() > prefix.size() && word.starts_with(prefix)) {
      std::u16string_view digits = word.substr(prefix.size());
      if (digits.size() <= 3 && std::all_of(digits.begin(), digits.end(), IsDigit)) return true;
    }
  }
  return false;
}

// -12 and 1.5 are numbers; a lone minus is not, since a digit must follow it.
bool IsNumberWord(std::u16string_view word) {
  if (word.starts_with(u"0x")) return word.size() > 2;
  size_t i = word.starts_with(u'-') ? 1 : 0;
  if (i >= word.size() || !IsDigit(word[i])) return false;
  for (; i < word.size(); ++i) {
    if (!IsDigit(word[i]) && word[i] != u'.') return false;
  }
  return true;
}

// Only the start of inner is looked at, so the caller may pass the rest of the line, closing quote
// and all. The record prefixes all give the same token, so their order does not matter.
Token QuotedToken(std::u16string_view inner) {
  if (inner.starts_with(u':')) return Token::kLocal;
  if (inner.starts_with(u'$')) return Token::kGlobal;
  if (inner.starts_with(u'@')) return Token::kQuickString;
  for (std::u16string_view prefix : kRecordPrefixes) {
    if (inner.starts_with(prefix)) return Token::kRecord;
  }
  return Token::kString;
}

// Operation names are ASCII; anything else is no operation.
bool IsOperationName(std::u16string_view word) {
  std::string name;
  for (char16_t c : word) {
    if (c >= 0x80) return false;
    name += static_cast<char>(c);
  }
  return FindOperationCode(name) != nullptr;
}

// Operation names of the statements on a line, flags left out.
std::vector<std::u16string_view> OperationNames(std::u16string_view line) {
  std::vector<std::u16string_view> names;
  size_t i = 0;
  while ((i = line.find(u'(', i)) != std::u16string_view::npos) {
    ++i;
    while (i < line.size() && IsSpace(line[i])) ++i;
    size_t begin = i;
    while (i < line.size() && (IsIdentifierChar(line[i]) || line[i] == u'|')) ++i;
    std::u16string_view name = line.substr(begin, i - begin);
    // The bars were read as part of the word, so neg|this_or_next|eq arrives whole and is cut
    // after its last bar to eq.
    size_t bar = name.rfind(u'|');
    if (bar != std::u16string_view::npos) name = name.substr(bar + 1);
    // A bracket with no name after it, like the first of two in a row, adds nothing.
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

enum class TryRole { kNone, kOpen, kElse, kClose };

// The try_for_ loops open a block just as try_begin does, so nesting depth treats them alike.
TryRole RoleOf(std::u16string_view name) {
  if (name == u"try_begin" || name.starts_with(u"try_for_")) return TryRole::kOpen;
  if (name == u"else_try" || name == u"else_try_begin") return TryRole::kElse;
  if (name == u"try_end" || name == u"end_try") return TryRole::kClose;
  return TryRole::kNone;
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair and skips its second half: 0xD83D 0xDE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

const TokenStyle& StyleOf(Token token) { return kStyles[static_cast<size_t>(token)]; }

bool IsDarkColour(unsigned rgb) {
  const unsigned r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  // HSL lightness, as the toolkits compute it.
  return std::max({r, g, b}) + std::min({r, g, b}) < 255;
}

std::vector<Span> ModuleCodeSpans(std::u16string_view text) {
  std::vector<Span> spans;
  auto mark = [&](size_t start, size_t length, Token token) { spans.push_back({start, length, token}); };
  const size_t size = text.size();
  bool operation_next = false;  // after "(": the operation's name comes
  size_t i = 0;
  while (i < size) {
    const char16_t c = text[i];
    // Quoted text is consumed whole further down, so a # met here stands outside quotes and the
    // rest is comment.
    if (c == u'#') {
      mark(i, size - i, Token::kComment);
      break;
    }
    if (c == u'"') {
      size_t end = text.find(u'"', i + 1);
      // An unclosed quote is coloured to the end of the text. The last index keeps the length
      // right even when the quote is the final character.
      if (end == std::u16string_view::npos) end = size - 1;
      mark(i, end - i + 1, QuotedToken(text.substr(i + 1)));
      i = end + 1;
      operation_next = false;
      continue;
    }
    if (c == u'(') {
      operation_next = true;
      ++i;
      continue;
    }
    // A minus can only begin a word, never continue one, so 5-3 gives the words 5 and -3.
    if (IsIdentifierChar(c) || c == u'-') {
      size_t end = i + 1;
      while (end < size && (IsIdentifierChar(text[end]) || text[end] == u'.')) ++end;
      std::u16string_view word = text.substr(i, end - i);
      if (operation_next) {
        // Flag prefixes end with a bar; the name follows them.
        if (end < size && text[end] == u'|' && (word == u"neg" || word == u"this_or_next")) {
          // The span takes in the bar. operation_next stays set, so another flag or the name may
          // follow: in (neg|this_or_next|eq the last word is still looked up as an operation.
          mark(i, word.size() + 1, Token::kFlag);
          i = end + 1;
          continue;
        }
        if (IsOperationName(word)) mark(i, word.size(), Token::kOperation);
        operation_next = false;
      } else if (IsNumberWord(word)) {
        mark(i, word.size(), Token::kNumber);
      } else if (IsRegister(word)) {
        mark(i, word.size(), Token::kRegister);
      }
      i = end;
      continue;
    }
    // Blanks may stand between the bracket and the name; another character here ends the wait for
    // one.
    if (c != u' ' && c != u'\t') operation_next = false;
    ++i;
  }
  return spans;
}

std::vector<Span> TextCodeSpans(std::u16string_view text) {
  std::vector<Span> spans;
  size_t i = 0;
  // Only the first two fields are marked: in "31 2 5 7", 31 is the opcode and 2 the count, and the
  // rest stays plain. A blank line gives no spans.
  for (int field = 0; field < 2; ++field) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t end = i;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    if (end == i) break;
    spans.push_back({i, end - i, field == 0 ? Token::kOpcode : Token::kCount});
    i = end;
  }
  return spans;
}

int StatementsOnLine(std::u16string_view line) {
  // Without a bracket there is no statement, which spares such lines the conversion and the parse.
  if (line.find(u'(') == std::u16string_view::npos) return 0;
  ErrorState error;
  std::optional<StatementList> statements = SplitStatements(Utf8(line), error);
  return statements ? static_cast<int>(statements->size()) : error.line;
}

// Counts before this line stay good. The mark only ever moves down here, so several changes may be
// reported in any order.
void LineNumbering::Invalidate(size_t line) { counted_ = std::min(counted_, line); }

// Extends the totals as far as line. Entries below counted_ are current and the others are not to
// be read. Invalidate must have been called with the first changed line, because a different line
// count by itself only lowers counted_ to the shorter length.
void LineNumbering::CountUpTo(const PageLines& lines, size_t line) {
  if (lines.count == 0) return;
  line = std::min(line, lines.count - 1);
  if (line < counted_ && statements_.size() == lines.count) return;
  if (statements_.size() != lines.count) counted_ = std::min(counted_, std::min(statements_.size(), lines.count));
  statements_.resize(lines.count);
  first_statement_.resize(lines.count);
  for (size_t i = counted_; i <= line; ++i) {
    // Each entry holds the number of statements before its line, so it builds on the one above and
    // the loop must run upwards. Lines with 2, 0 and 1 statements get 0, 2 and 2.
    first_statement_[i] = i == 0 ? 0 : first_statement_[i - 1] + statements_[i - 1];
    statements_[i] = module_code_ ? StatementsOnLine(lines.line(i)) : 1;
  }
  counted_ = line + 1;
}

// Numbers start at 1 and name the line's first statement, so lines with 2, 0 and 1 statements give
// 1, 0 and 3. Zero means no statement on the line, or a line past the end.
int LineNumbering::NumberOf(const PageLines& lines, size_t line) {
  if (line >= lines.count) return 0;
  if (!module_code_) return static_cast<int>(line + 1);
  CountUpTo(lines, line);
  return statements_[line] > 0 ? first_statement_[line] + 1 : 0;
}

long LineNumbering::LineOf(const PageLines& lines, int number) {
  if (number < 1 || lines.count == 0) return -1;
  if (!module_code_) return static_cast<size_t>(number) <= lines.count ? number - 1 : -1;
  // The binary search reads the whole table, so every line has to be counted first.
  CountUpTo(lines, lines.count - 1);
  // The last line whose first statement is not past the number.
  auto past = std::upper_bound(first_statement_.begin(), first_statement_.end(), number - 1);
  // A line without statements has the same total as the line after it and is stepped over. With 2,
  // 0 and 1 statements, number 2 gives line index 0, number 3 gives index 2, and number 4 gives -1
  // because it lies past the last statement.
  for (auto it = past; it != first_statement_.begin();) {
    --it;
    const size_t i = static_cast<size_t>(it - first_statement_.begin());
    if (statements_[i] > 0) return first_statement_[i] + statements_[i] >= number ? static_cast<long>(i) : -1;
  }
  return -1;
}

std::vector<size_t> TryChain(const PageLines& lines, size_t here) {
  if (here >= lines.count) return {};
  const std::vector<std::u16string_view> front = OperationNames(lines.line(here));
  const TryRole role = front.empty() ? TryRole::kNone : RoleOf(front.front());
  if (role == TryRole::kNone) return {};
  // Back to the opener: from an else_try or a try_end, inside the chain.
  size_t opener = here;
  size_t opener_index = 0;
  if (role != TryRole::kOpen) {
    int depth = 1;
    bool found = false;
    // The scan starts above here: the role came from the line's first operation, so nothing on
    // that line precedes it.
    for (size_t it = here; it-- > 0 && !found;) {
      const std::vector<std::u16string_view> line = OperationNames(lines.line(it));
      // Names are taken right to left to keep the backward order within a line. A try_end on the
      // way raises the depth, so its own opener is passed over.
      for (size_t i = line.size(); i-- > 0;) {
        const TryRole r = RoleOf(line[i]);
        depth += r == TryRole::kClose ? 1 : r == TryRole::kOpen ? -1 : 0;
        if (depth == 0) {
          opener = it;
          opener_index = i;
          found = true;
          break;
        }
      }
    }
    if (!found) return {};
  }
  // Forward to the try_end, noting the else_trys at the chain's own depth.
  std::vector<size_t> chain{opener};
  int depth = 1;
  // Depth 1 already stands for the opener, so counting begins with the name after it; later lines
  // begin with their first name.
  size_t start = opener_index + 1;
  for (size_t it = opener; it < lines.count; ++it, start = 0) {
    const std::vector<std::u16string_view> line = OperationNames(lines.line(it));
    for (size_t i = start; i < line.size(); ++i) {
      const TryRole r = RoleOf(line[i]);
      depth += r == TryRole::kOpen ? 1 : r == TryRole::kClose ? -1 : 0;
      if (depth == 0 || (depth == 1 && r == TryRole::kElse)) {
        // Several matches on one line add that line once.
        if (chain.back() != it) chain.push_back(it);
        // A block opened and closed on a single line has no other line to link to and gives an
        // empty chain.
        if (depth == 0) return chain.size() > 1 ? chain : std::vector<size_t>{};
      }
    }
  }
  // The lines ran out before the block closed; the partial chain is dropped.
  return {};
}

}  // namespace zce
