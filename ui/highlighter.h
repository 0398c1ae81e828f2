// Colours for the two code pages: statement text and numeric operation text.
#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

namespace zce {

// What a piece of page text is; stored on its format under kTokenProperty.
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
inline constexpr int kTokenProperty = QTextFormat::UserProperty + 1;

// One colour scheme, for a light or a dark background.
class TokenFormats {
 public:
  explicit TokenFormats(bool dark = false);
  const QTextCharFormat& operator[](Token token) const { return formats_[static_cast<size_t>(token)]; }
  // The background that marks a try block's partner.
  QColor match_background;

 private:
  std::array<QTextCharFormat, kTokenCount> formats_;
};

// True when the colours of the palette's base are dark.
bool IsDarkBase(const QColor& base);

class CodeHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit CodeHighlighter(QTextDocument* document);
  void SetDark(bool dark);
  const TokenFormats& Formats() const { return formats_; }

 protected:
  void Mark(int start, int length, Token token) { setFormat(start, length, formats_[token]); }

 private:
  TokenFormats formats_;
  bool dark_ = false;
};

// Module_System_Code, line by line: operation names and their flag
// prefixes, registers, variables, quick strings, record identifiers,
// numbers, comments.
class ModuleCodeHighlighter : public CodeHighlighter {
  Q_OBJECT

 public:
  using CodeHighlighter::CodeHighlighter;

 protected:
  void highlightBlock(const QString& text) override;
};

// Text_Code, one operation per line: its opcode and count stand out.
class TextCodeHighlighter : public CodeHighlighter {
  Q_OBJECT

 public:
  using CodeHighlighter::CodeHighlighter;

 protected:
  void highlightBlock(const QString& text) override;
};

}  // namespace zce
