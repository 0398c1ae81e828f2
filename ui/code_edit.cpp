#include "ui/code_edit.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>
#include <optional>

#include "ui/highlighter.h"
#include "ui/text_codec.h"

namespace zce {

// Keeps no state but the edit. Painting goes back to CodeEdit because firstVisibleBlock and
// contentOffset are protected there. The edit is also the Qt parent, so it deletes the gutter.
class LineNumberGutter : public QWidget {
 public:
  explicit LineNumberGutter(CodeEdit* edit) : QWidget(edit), edit_(edit) {}
  QSize sizeHint() const override { return QSize(edit_->GutterWidth(), 0); }

 protected:
  void paintEvent(QPaintEvent* event) override { edit_->PaintGutter(event); }

 private:
  CodeEdit* edit_;
};

namespace {

// The document's blocks as the numbering and the try matching read them.
class BlockLines {
 public:
  explicit BlockLines(const QTextDocument* document) : document_(document) {}
  PageLines Lines() {
    return {static_cast<size_t>(document_->blockCount()), [this](size_t i) {
              // The walks go line by line: a step from the last block, not a search.
              const int number = static_cast<int>(i);
              if (block_.isValid() && number == block_.blockNumber() + 1) {
                block_ = block_.next();
              } else if (block_.isValid() && number == block_.blockNumber() - 1) {
                block_ = block_.previous();
              } else if (!block_.isValid() || number != block_.blockNumber()) {
                block_ = document_->findBlockByNumber(number);
              }
              held_ = block_.text();
              return Utf16View(held_);
            }};
  }

 private:
  const QTextDocument* document_;
  QTextBlock block_;
  QString held_;
};

}  // namespace

CodeEdit::CodeEdit(QWidget* parent, Kind kind) : QPlainTextEdit(parent), kind_(kind) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
    if (removed > 0 || added > 0) changed_ = true;
    if (!filling_ && (removed > 0 || added > 0)) emit UserEdited();
    numbering_.Invalidate(static_cast<size_t>(std::max(0, document()->findBlock(position).blockNumber())));
  });
  if (kind_ == Kind::kPlain) return;
  if (kind_ == Kind::kModuleCode) {
    highlighter_ = new ModuleCodeHighlighter(document());
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEdit::MatchTryBlock);
  } else {
    highlighter_ = new TextCodeHighlighter(document());
  }
  FollowPalette();
  gutter_ = new LineNumberGutter(this);
  connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEdit::UpdateGutterWidth);
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy) {
      gutter_->scroll(0, dy);
    } else {
      gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    }
  });
  UpdateGutterWidth();
}

QString CodeEdit::PageText() const {
  // toPlainText would turn no-break spaces into blanks. The raw text keeps them but has Unicode
  // separators between lines, which the loop turns into "\n".
  QString text = document()->toRawText();
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
  }
  return text;
}

void CodeEdit::SetPageText(const QString& text) {
  filling_ = true;
  // setPlainText also clears the undo history, unlike ReplacePageText.
  setPlainText(text);
  filling_ = false;
}

std::string CodeEdit::ModuleText() const { return PageTextToModule(PageText(), code_page_); }

void CodeEdit::SetModuleText(std::string_view bytes) { SetPageText(ModuleToPageText(bytes, code_page_)); }

void CodeEdit::ReplacePageText(const QString& text) {
  filling_ = true;
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  // The document reports the change when the edit block ends, so filling_ has to stay set until
  // after this call. A later undo runs with filling_ clear and does emit UserEdited.
  cursor.endEditBlock();
  filling_ = false;
  moveCursor(QTextCursor::Start);
}

void CodeEdit::ReplaceModuleText(std::string_view bytes) { ReplacePageText(ModuleToPageText(bytes, code_page_)); }

void CodeEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    ensureCursorVisible();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();  // the window would close
    emit EscapePressed();
    return;
  }
  // Emitted before the base class acts, so it comes even when the key leaves the text as it was.
  // When the text does change, contentsChange emits it again, so receivers must accept it twice
  // for one key.
  if (event->matches(QKeySequence::Paste) || !event->text().isEmpty()) emit UserEdited();
  QPlainTextEdit::keyPressEvent(event);
}

bool CodeEdit::canInsertFromMimeData(const QMimeData* source) const {
  // Data that carries URLs is refused even if it offers plain text as well.
  if (source->hasUrls()) return false;
  return QPlainTextEdit::canInsertFromMimeData(source);
}

int CodeEdit::LineNumberOf(int block) {
  if (block < 0) return 0;
  BlockLines lines(document());
  return numbering_.NumberOf(lines.Lines(), static_cast<size_t>(block));
}

bool CodeEdit::GoToLine(int line) {
  BlockLines lines(document());
  const long block = numbering_.LineOf(lines.Lines(), line);
  if (block < 0) return false;
  QTextCursor cursor(document()->findBlockByNumber(static_cast<int>(block)));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  centerCursor();
  return true;
}

bool CodeEdit::FindText(const QString& text, bool backward) {
  if (text.isEmpty()) return false;
  QTextDocument::FindFlags flags;
  if (backward) flags |= QTextDocument::FindBackward;
  // The search starts at the end of the selection, or at its start when going backward, so a
  // repeated call moves on from the last hit. Case is ignored, since FindCaseSensitively is not
  // set.
  QTextCursor found = document()->find(text, textCursor(), flags);
  if (found.isNull()) {
    QTextCursor wrap(document());
    if (backward) wrap.movePosition(QTextCursor::End);
    found = document()->find(text, wrap, flags);
  }
  if (found.isNull()) return false;
  setTextCursor(found);
  ensureCursorVisible();
  return true;
}

int CodeEdit::GutterWidth() const {
  if (!gutter_) return 0;
  int digits = 1;
  // 1234 blocks give 4 digits. Room for at least 3 keeps the width steady below 1000 blocks.
  for (int max = std::max(1, document()->blockCount()); max >= 10; max /= 10) ++digits;
  return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void CodeEdit::UpdateGutterWidth() {
  if (gutter_) setViewportMargins(GutterWidth(), 0, 0, 0);
}

void CodeEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  if (!gutter_) return;
  // Viewport margins leave the gutter's strip free at the left, inside the frame. Both start at
  // the same top, so PaintGutter can use the text's y positions unchanged.
  const QRect area = contentsRect();
  gutter_->setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

void CodeEdit::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) FollowPalette();
  // The width is measured in digits of the current font.
  if (event->type() == QEvent::FontChange) UpdateGutterWidth();
}

void CodeEdit::FollowPalette() {
  if (highlighter_) highlighter_->SetDark(IsDarkBase(palette().color(QPalette::Base)));
  // Has to follow SetDark, because the match background is taken from the highlighter's formats.
  MatchTryBlock();
}

void CodeEdit::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  const QPalette& colours = palette();
  painter.fillRect(event->rect(), colours.color(QPalette::AlternateBase));
  QColor number_colour = colours.color(QPalette::Text);
  number_colour.setAlphaF(0.55);
  painter.setPen(number_colour);
  painter.setFont(font());
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  const int width = gutter_->width() - 5;
  const int height = fontMetrics().height();
  while (block.isValid() && top <= event->rect().bottom()) {
    const int bottom = top + qRound(blockBoundingRect(block).height());
    if (block.isVisible() && bottom >= event->rect().top()) {
      // Counts the statements of all blocks above if an edit made them stale, so the first paint
      // far down a long text does the most work.
      const int number = LineNumberOf(block.blockNumber());
      if (number > 0) painter.drawText(0, top, width, height, Qt::AlignRight, QString::number(number));
    }
    block = block.next();
    top = bottom;
  }
}

void CodeEdit::MatchTryBlock() {
  if (kind_ != Kind::kModuleCode) return;
  BlockLines lines(document());
  matched_.clear();
  for (size_t block : TryChain(lines.Lines(), static_cast<size_t>(textCursor().blockNumber()))) {
    matched_.push_back(static_cast<int>(block));
  }
  QList<QTextEdit::ExtraSelection> selections;
  if (highlighter_) {
    for (int block : matched_) {
      QTextEdit::ExtraSelection selection;
      selection.format.setBackground(highlighter_->Formats().match_background);
      selection.format.setProperty(QTextFormat::FullWidthSelection, true);
      selection.cursor = QTextCursor(document()->findBlockByNumber(block));
      selections << selection;
    }
  }
  setExtraSelections(selections);
}

}  // namespace zce
