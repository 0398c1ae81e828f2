// Colours for the two code pages: statement text and numeric operation text.
#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

#include "window/colouring.h"

namespace zce {

// A QString's UTF-16 text, as the colouring rules read it.
inline std::u16string_view Utf16View(const QString& text) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// Each range's format carries its Token under kTokenProperty.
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
  void Mark(const std::vector<Span>& spans);

 private:
  TokenFormats formats_;
  bool dark_ = false;
};

// Module_System_Code, line by line (ModuleCodeSpans).
class ModuleCodeHighlighter : public CodeHighlighter {
  Q_OBJECT

 public:
  using CodeHighlighter::CodeHighlighter;

 protected:
  void highlightBlock(const QString& text) override;
};

// Text_Code, one operation per line (TextCodeSpans).
class TextCodeHighlighter : public CodeHighlighter {
  Q_OBJECT

 public:
  using CodeHighlighter::CodeHighlighter;

 protected:
  void highlightBlock(const QString& text) override;
};

}  // namespace zce
