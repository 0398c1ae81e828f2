/*
 * Turns the spans found by the colouring rules into text formats, one format per token, built for
 * a light or a dark background. Qt calls highlightBlock() for a line at a time, and both versions
 * colour it from its own text alone, with no state carried over from the line before.
 */
#include "ui/highlighter.h"

#include <QFont>

namespace zce {
namespace {

// fromRgb() ignores the alpha byte and gives an opaque colour.
QColor Colour(unsigned rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

}  // namespace

TokenFormats::TokenFormats(bool dark) {
  for (int i = 0; i < kTokenCount; ++i) {
    const TokenStyle& style = StyleOf(static_cast<Token>(i));
    QTextCharFormat& format = formats_[static_cast<size_t>(i)];
    format.setForeground(Colour(dark ? style.dark : style.light));
    if (style.bold) format.setFontWeight(QFont::Bold);
    if (style.italic) format.setFontItalic(true);
    format.setProperty(kTokenProperty, i);
  }
  match_background = Colour(dark ? kMatchBackgroundDark : kMatchBackgroundLight);
}

bool IsDarkBase(const QColor& base) { return IsDarkColour(base.rgb() & 0xffffffu); }

CodeHighlighter::CodeHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void CodeHighlighter::SetDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  formats_ = TokenFormats(dark);
  // Lines already coloured keep the old formats until they are highlighted again.
  rehighlight();
}

void CodeHighlighter::Mark(const std::vector<Span>& spans) {
  for (const Span& span : spans) {
    setFormat(static_cast<int>(span.start), static_cast<int>(span.length), formats_[span.token]);
  }
}

void ModuleCodeHighlighter::highlightBlock(const QString& text) { Mark(ModuleCodeSpans(Utf16View(text))); }

void TextCodeHighlighter::highlightBlock(const QString& text) { Mark(TextCodeSpans(Utf16View(text))); }

}  // namespace zce
