/*
 * A plain text field that, for the code kinds, also colours its text, draws a gutter and marks the
 * try block chain under the cursor. Each edit lowers counted_ to the edited block at most, and
 * CountUpTo fills in the statement counts again when the gutter paints or GoToLine asks. Cursor
 * moves and palette changes run MatchTryBlock, which keeps the chain in matched_ and colours it.
 * filling_ is set while the class itself replaces the text, so that this is not reported as the
 * user's edit.
 */
#include "ui/code_edit.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>
#include <optional>

#include "codec/parser.h"
#include "model/context.h"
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

// Statements that start on one line, counted as the conversion counts them.
int StatementsOnLine(const QString& line) {
  // A line without "(" counts as 0 and does not reach the parser.
  if (line.indexOf(u'(') < 0) return 0;
  ErrorState error;
  std::optional<StatementList> statements = SplitStatements(line.toUtf8().toStdString(), error);
  // A line whose statement fails still starts the statements up to it.
  return statements ? static_cast<int>(statements->size()) : error.line;
}

// Operation names of the statements on a line, flags left out.
std::vector<QStringView> OperationNames(const QString& line) {
  std::vector<QStringView> names;
  qsizetype i = 0;
  // Each "(" is taken as the start of a statement, with blanks allowed before the name. In
  // "(neg|eq, 1, 2)" the run is "neg|eq", and cutting after the last bar leaves "eq".
  while ((i = line.indexOf(u'(', i)) >= 0) {
    ++i;
    while (i < line.size() && line[i].isSpace()) ++i;
    qsizetype begin = i;
    while (i < line.size() && (line[i].isLetterOrNumber() || line[i] == u'_' || line[i] == u'|')) ++i;
    QStringView name = QStringView(line).mid(begin, i - begin);
    qsizetype bar = name.lastIndexOf(u'|');
    if (bar >= 0) name = name.mid(bar + 1);
    if (!name.isEmpty()) names.push_back(name);
  }
  return names;
}

enum class TryRole { kNone, kOpen, kElse, kClose };

// Plain and try_for_ openers share one role and the same closing names, so TryChain can match them
// with a single depth counter.
TryRole RoleOf(QStringView name) {
  if (name == u"try_begin" || name.startsWith(u"try_for_")) return TryRole::kOpen;
  if (name == u"else_try" || name == u"else_try_begin") return TryRole::kElse;
  if (name == u"try_end" || name == u"end_try") return TryRole::kClose;
  return TryRole::kNone;
}

// The statements of a try block's chain (its opener, each else_try of its
// own and its try_end) as the blocks that hold them, in order; empty when
// the statement at the start of `here` is none of them or the chain is
// not closed.
std::vector<int> TryChain(const QTextBlock& here) {
  const std::vector<QStringView> front = OperationNames(here.text());
  // The first statement of the line decides the role: with the cursor on a line where try_begin
  // comes second, there is no chain.
  const TryRole role = front.empty() ? TryRole::kNone : RoleOf(front.front());
  if (role == TryRole::kNone) return {};
  // Back to the opener: from an else_try or a try_end, inside the chain.
  QTextBlock opener = here;
  size_t opener_index = 0;
  if (role != TryRole::kOpen) {
    // The walk starts inside the chain, so depth begins at 1. From an else_try below a complete
    // inner try block it goes 1, 2, 1 and reaches 0 at the chain's own opener. Lines are read
    // right to left to keep the order strictly backward.
    int depth = 1;
    bool found = false;
    for (QTextBlock it = here.previous(); it.isValid() && !found; it = it.previous()) {
      const std::vector<QStringView> line = OperationNames(it.text());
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
  std::vector<int> chain{opener.blockNumber()};
  int depth = 1;
  // The opener is already counted in depth, so the first line is read from the statement after it;
  // the loop sets start to 0 for the lines that follow.
  size_t start = opener_index + 1;
  for (QTextBlock it = opener; it.isValid(); it = it.next(), start = 0) {
    const std::vector<QStringView> line = OperationNames(it.text());
    for (size_t i = start; i < line.size(); ++i) {
      const TryRole r = RoleOf(line[i]);
      depth += r == TryRole::kOpen ? 1 : r == TryRole::kClose ? -1 : 0;
      // An else_try at depth 2 or more belongs to an inner block and is passed over. The try_end
      // that brings depth to 0 ends the chain.
      if (depth == 0 || (depth == 1 && r == TryRole::kElse)) {
        // Several members on one line give that line one entry.
        if (chain.back() != it.blockNumber()) chain.push_back(it.blockNumber());
        // A try block that opens and closes on one line has a single entry and is returned as no
        // chain.
        if (depth == 0) return chain.size() > 1 ? chain : std::vector<int>{};
      }
    }
  }
  return {};
}

}  // namespace

CodeEdit::CodeEdit(QWidget* parent, Kind kind) : QPlainTextEdit(parent), kind_(kind) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
    if (!filling_ && (removed > 0 || added > 0)) emit UserEdited();
    // An edit can shift the numbers of later blocks but not of earlier ones. With counted_ at 40,
    // an edit in block 12 lowers it to 12, and blocks 0 to 11 keep their counts. This must happen
    // while filling_ is set too, or the old counts would outlive the old text.
    counted_ = std::min(counted_, document()->findBlock(position).blockNumber());
  });
  // A plain field has neither highlighter nor gutter, so both pointers stay null and the methods
  // below test them.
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
    // A non-zero dy means the text scrolled, so the gutter's pixels move along with it; otherwise
    // just the rows of the changed rectangle are repainted.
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

void CodeEdit::CountUpTo(int block) {
  block = std::min(block, document()->blockCount() - 1);
  // Counts below counted_ are still good, so repeated calls from painting cost nothing.
  if (block < counted_) return;
  statements_.resize(static_cast<size_t>(document()->blockCount()));
  first_statement_.resize(statements_.size());
  QTextBlock it = document()->findBlockByNumber(counted_);
  for (int b = counted_; b <= block && it.isValid(); ++b, it = it.next()) {
    const size_t i = static_cast<size_t>(b);
    // Running sum over the blocks: lines with 2, 0 and 1 statements get 0, 2 and 2 as the
    // statements before them. The previous entry is valid because the loop starts at counted_ and
    // goes up without gaps.
    first_statement_[i] = b == 0 ? 0 : first_statement_[i - 1] + statements_[i - 1];
    statements_[i] = kind_ == Kind::kModuleCode ? StatementsOnLine(it.text()) : 1;
  }
  counted_ = block + 1;
}

int CodeEdit::LineNumberOf(int block) {
  if (block < 0 || block >= document()->blockCount()) return 0;
  if (kind_ != Kind::kModuleCode) return block + 1;
  CountUpTo(block);
  const size_t i = static_cast<size_t>(block);
  // Turns the count before the block into a number from 1. Lines with 2, 0 and 1 statements show
  // 1, nothing and 3.
  return statements_[i] > 0 ? first_statement_[i] + 1 : 0;
}

bool CodeEdit::GoToLine(int line) {
  if (line < 1) return false;
  int block = -1;
  if (kind_ != Kind::kModuleCode) {
    if (line <= document()->blockCount()) block = line - 1;
  } else {
    // The binary search below needs the whole vector current and ascending, so every block is
    // counted first.
    CountUpTo(document()->blockCount() - 1);
    // The last block whose first statement is not past the line.
    auto past = std::upper_bound(first_statement_.begin(), first_statement_.end(), line - 1);
    for (auto it = past; it != first_statement_.begin();) {
      --it;
      size_t i = static_cast<size_t>(it - first_statement_.begin());
      if (statements_[i] > 0) {
        if (first_statement_[i] + statements_[i] >= line) block = static_cast<int>(i);
        break;
      }
    }
  }
  if (block < 0) return false;
  QTextCursor cursor(document()->findBlockByNumber(block));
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
  // Off any chain the list is empty, and setting the empty selections clears the earlier marks.
  matched_ = TryChain(textCursor().block());
  QList<QTextEdit::ExtraSelection> selections;
  if (highlighter_) {
    for (int block : matched_) {
      QTextEdit::ExtraSelection selection;
      selection.format.setBackground(highlighter_->Formats().match_background);
      // Colours the whole row although the cursor selects nothing.
      selection.format.setProperty(QTextFormat::FullWidthSelection, true);
      selection.cursor = QTextCursor(document()->findBlockByNumber(block));
      selections << selection;
    }
  }
  setExtraSelections(selections);
}

}  // namespace zce
