// The text field of the pages: plain text of any length, optionally with
// colours, a line-number gutter and matched try blocks.
#pragma once

#include <QPlainTextEdit>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/codepage.h"
#include "window/colouring.h"

namespace zce {

class CodeHighlighter;

// Ctrl+A selects everything and scrolls to the caret; dropped files are
// refused; Esc stays in the field.
class CodeEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  // kPlain: a bare field. kModuleCode: statements, their gutter numbers each
  // line by its first statement (as conversion errors count them) and try
  // blocks are matched. kTextCode: one operation per line, numbered by line.
  enum class Kind { kPlain, kModuleCode, kTextCode };

  explicit CodeEdit(QWidget* parent = nullptr, Kind kind = Kind::kPlain);
  Kind kind() const { return kind_; }

  // Text with "\n" line ends, nothing folded (no-break spaces stay).
  QString PageText() const;
  void SetPageText(const QString& text);
  // The same as module bytes ("\r\n" line ends, in the field's code page:
  // the module's when the field was made, or the one set).
  void SetCodePage(std::string name) { code_page_ = std::move(name); }
  std::string ModuleText() const;
  void SetModuleText(std::string_view bytes);
  // True when the text changed (by the user or not) since the last call.
  bool TakeChanged() { return std::exchange(changed_, false); }
  // Replaces the whole text as one step the user can undo (Ctrl+Z).
  void ReplacePageText(const QString& text);
  void ReplaceModuleText(std::string_view bytes);

  // The number the gutter shows beside a block (0: none).
  int LineNumberOf(int block);
  // Selects the line the gutter numbers `line` (for statements: the line
  // holding that statement) and scrolls it into view; false when there is none.
  bool GoToLine(int line);
  // Selects the next (or previous) occurrence of the text, wrapping around;
  // false when there is none.
  bool FindText(const QString& text, bool backward = false);
  // The blocks of the try block chain under the cursor (opener, its own
  // else_trys, try_end), in order; empty when the cursor is on none.
  const std::vector<int>& MatchedTryBlocks() const { return matched_; }
  CodeHighlighter* Highlighter() const { return highlighter_; }
  QWidget* Gutter() const { return gutter_; }
  int GutterWidth() const;

 signals:
  // A typed character (control characters too), a paste, or any other
  // change the user made to the text.
  void UserEdited();
  // Esc, which the field keeps from the window.
  void EscapePressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class LineNumberGutter;
  void PaintGutter(QPaintEvent* event);
  void UpdateGutterWidth();
  void MatchTryBlock();
  void FollowPalette();

  Kind kind_;
  std::string code_page_ = CodePage{}.name();
  bool filling_ = false;
  bool changed_ = false;
  CodeHighlighter* highlighter_ = nullptr;
  QWidget* gutter_ = nullptr;
  LineNumbering numbering_{kind_ == Kind::kModuleCode};
  std::vector<int> matched_;
};

}  // namespace zce
