/*
 * Colours module code and Text_Code line by line. TokenFormats builds one format per token kind
 * for a light or dark background, and SetDark swaps the set and colours the document again. The
 * two highlightBlock methods find the tokens of a line and pass each range to Mark; neither
 * carries state from one line to the next.
 */
#include "ui/highlighter.h"

#include <QFont>

#include <string>

#include "codec/vocabulary.h"

namespace zce {
namespace {

struct Scheme {
  const char* light;
  const char* dark;
  bool bold = false;
  bool italic = false;
};

// In the order of Token.
constexpr Scheme kSchemes[kTokenCount] = {
    {"#1a1aa6", "#dcdcaa", true},          // operation
    {"#8b008b", "#d291ff"},                // flag
    {"#a05a00", "#e5a65c"},                // register
    {"#00787a", "#4ec9b0"},                // local
    {"#b8400b", "#ff9a72"},                // global
    {"#a31515", "#ce9178"},                // quick string
    {"#005f9e", "#7cc4ff"},                // record
    {"#795e26", "#d7ba7d"},                // string
    {"#0b7a4b", "#b5cea8"},                // number
    {"#707070", "#8ca87c", false, true},   // comment
    {"#1a1aa6", "#dcdcaa", true},          // opcode
    {"#8a8a8a", "#8a8a8a"},                // count
};

// Record identifiers by the prefixes the module system gives them.
constexpr const char* kRecordPrefixes[] = {
    "trp_", "itm_", "fac_", "scn_", "spr_", "snd_", "qstr_", "str_", "mnu_", "mt_", "icon_", "script_",
    "prsnt_", "p_", "pt_", "qst_", "tab_", "tableau_", "mesh_", "anim_", "track_", "psys_", "skl_", "ip_",
    "sk_", "mno_", "fac_",
};

bool IsIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// One of the prefixes followed by one to three digits: "reg12" and "s5" match, "s1234" and
// "script" do not.
bool IsRegister(QStringView word) {
  for (QStringView prefix : {u"reg", u"pos", u"s"}) {
    if (word.size() > prefix.size() && word.startsWith(prefix)) {
      QStringView digits = word.mid(prefix.size());
      bool all = std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
      if (all && digits.size() <= 3) return true;
    }
  }
  return false;
}

// "-1.5" and "0x1f" count as numbers; "12ab", a lone "-" and a bare "0x" do not.
bool IsNumberWord(QStringView word) {
  if (word.startsWith(u"0x")) return word.size() > 2;
  qsizetype i = word.startsWith(u'-') ? 1 : 0;
  if (i >= word.size() || !word[i].isDigit()) return false;
  for (; i < word.size(); ++i) {
    if (!word[i].isDigit() && word[i] != u'.') return false;
  }
  return true;
}

// The argument runs from behind the opening quote to the end of the line, closing quote included,
// so only its beginning may be tested. The order of the prefixes does not matter, as each gives
// the same token.
Token QuotedToken(QStringView inner) {
  if (inner.startsWith(u':')) return Token::kLocal;
  if (inner.startsWith(u'$')) return Token::kGlobal;
  if (inner.startsWith(u'@')) return Token::kQuickString;
  for (const char* prefix : kRecordPrefixes) {
    if (inner.startsWith(QLatin1String(prefix))) return Token::kRecord;
  }
  return Token::kString;
}

}  // namespace

TokenFormats::TokenFormats(bool dark) {
  for (int i = 0; i < kTokenCount; ++i) {
    const Scheme& scheme = kSchemes[i];
    QTextCharFormat& format = formats_[static_cast<size_t>(i)];
    format.setForeground(QColor(QLatin1String(dark ? scheme.dark : scheme.light)));
    if (scheme.bold) format.setFontWeight(QFont::Bold);
    if (scheme.italic) format.setFontItalic(true);
    // Stores the token's index in the format, so the kind can be read back from a coloured range.
    format.setProperty(kTokenProperty, i);
  }
  match_background = dark ? QColor(0x5a, 0x4a, 0x10) : QColor(0xff, 0xe7, 0x9a);
}

bool IsDarkBase(const QColor& base) { return base.lightnessF() < 0.5; }

CodeHighlighter::CodeHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void CodeHighlighter::SetDark(bool dark) {
  // Colouring the whole document again is costly, so a palette change that stays on the same side
  // ends here.
  if (dark == dark_) return;
  dark_ = dark;
  formats_ = TokenFormats(dark);
  rehighlight();
}

void ModuleCodeHighlighter::highlightBlock(const QString& text) {
  const qsizetype size = text.size();
  // Stays set across blanks and flags. In (neg|eq, "$x", 1) the bracket sets it, "neg|" is marked
  // as a flag, "eq" is looked up as the operation and clears it, then "$x" is a global and 1 a
  // number.
  bool operation_next = false;  // after "(": the operation's name comes
  qsizetype i = 0;
  while (i < size) {
    const QChar c = text[i];
    // Quoted text is skipped as a whole below, so a "#" inside quotes does not start a comment.
    if (c == u'#') {
      Mark(static_cast<int>(i), static_cast<int>(size - i), Token::kComment);
      return;
    }
    if (c == u'"') {
      qsizetype end = text.indexOf(u'"', i + 1);
      // An unclosed quote is coloured to the end of the line.
      if (end < 0) end = size - 1;
      Mark(static_cast<int>(i), static_cast<int>(end - i + 1), QuotedToken(QStringView(text).mid(i + 1)));
      i = end + 1;
      operation_next = false;
      continue;
    }
    if (c == u'(') {
      operation_next = true;
      ++i;
      continue;
    }
    // "-" may start a word so that a negative number is marked together with its sign.
    if (IsIdentifierChar(c) || c == u'-') {
      qsizetype end = i + 1;
      while (end < size && (IsIdentifierChar(text[end]) || text[end] == u'.')) ++end;
      QStringView word = QStringView(text).mid(i, end - i);
      const int start = static_cast<int>(i);
      const int length = static_cast<int>(end - i);
      if (operation_next) {
        // Flag prefixes end with a bar; the name follows them.
        if (end < size && text[end] == u'|' && (word == u"neg" || word == u"this_or_next")) {
          Mark(start, length + 1, Token::kFlag);
          i = end + 1;
          continue;
        }
        // An unknown name stays uncoloured, but it still uses up the operation's place, so the
        // words after it are read as arguments.
        if (FindOperationCode(word.toString().toStdString())) Mark(start, length, Token::kOperation);
        operation_next = false;
      } else if (IsNumberWord(word)) {
        Mark(start, length, Token::kNumber);
      } else if (IsRegister(word)) {
        Mark(start, length, Token::kRegister);
      }
      i = end;
      continue;
    }
    if (c != u' ' && c != u'\t') operation_next = false;
    ++i;
  }
}

void TextCodeHighlighter::highlightBlock(const QString& text) {
  // The first number of a line is its opcode, the second its count.
  int field = 0;
  qsizetype i = 0;
  // In "1 2 10 20" the 1 is marked as opcode and the 2 as count; the parameters are left unmarked.
  while (i < text.size() && field < 2) {
    while (i < text.size() && text[i].isSpace()) ++i;
    qsizetype end = i;
    while (end < text.size() && !text[end].isSpace()) ++end;
    if (end == i) break;
    Mark(static_cast<int>(i), static_cast<int>(end - i), field == 0 ? Token::kOpcode : Token::kCount);
    ++field;
    i = end;
  }
}

}  // namespace zce
