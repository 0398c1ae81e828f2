// The bar under the pages for find (Ctrl+F, F3) and go to line (Ctrl+G).
#pragma once

#include <QWidget>

class QIntValidator;
class QLabel;
class QLineEdit;

namespace zce {

class FindBar : public QWidget {
  Q_OBJECT

 public:
  enum class Mode { kFind, kGoToLine };

  explicit FindBar(QWidget* parent = nullptr);
  // Shows the bar in the mode, its field focused with its text selected.
  void Open(Mode mode);
  Mode mode() const { return mode_; }
  QLineEdit* Field() const { return field_; }
  QLabel* Status() const { return status_; }
  // The text searched for last.
  QString SearchText() const { return search_text_; }
  void ShowStatus(const QString& text) const;

 signals:
  // Enter in the field (Shift+Enter: backward).
  void Submitted(Mode mode, const QString& text, bool backward);
  // Esc: the bar is hidden.
  void Closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Mode mode_ = Mode::kFind;
  QLabel* label_;
  QLineEdit* field_;
  QLabel* status_;
  QIntValidator* line_validator_;
  QString search_text_;
};

}  // namespace zce
