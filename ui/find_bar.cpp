/*
 * Lays out a one-line bar that serves two modes: Open() prepares the field for one of them, and
 * the key handler hands the typed text out through Submitted or hides the bar on Esc.
 */
#include "ui/find_bar.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "window/texts.h"

namespace zce {

FindBar::FindBar(QWidget* parent)
    : QWidget(parent),
      label_(new QLabel(this)),
      field_(new QLineEdit(this)),
      status_(new QLabel(this)),
      line_validator_(new QIntValidator(1, 999999999, this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(3, 0, 3, 0);
  layout->addWidget(label_);
  layout->addWidget(field_, 1);
  layout->addWidget(status_);
  field_->setClearButtonEnabled(true);
  status_->setMinimumWidth(120);
  hide();
}

void FindBar::Open(Mode mode) {
  // Reopening a visible bar in the same mode keeps what is typed.
  if (mode != mode_ || !isVisible()) {
    mode_ = mode;
    label_->setText(QString::fromUtf8(mode == Mode::kFind ? texts::kFindLabel : texts::kGoToLineLabel));
    field_->setValidator(mode == Mode::kFind ? nullptr : line_validator_);
    field_->setText(mode == Mode::kFind ? search_text_ : QString());
  }
  ShowStatus(QString());
  show();
  field_->setFocus();
  field_->selectAll();
}

void FindBar::ShowStatus(const QString& text) const { status_->setText(text); }

void FindBar::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      hide();
      emit Closed();
      // An accepted key goes no further; passed on, Esc would reach the dialog around the bar.
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Stored before the signal so that a slot sees the new SearchText(); line numbers do not
      // replace it.
      if (mode_ == Mode::kFind) search_text_ = field_->text();
      emit Submitted(mode_, field_->text(), (event->modifiers() & Qt::ShiftModifier) != 0);
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace zce
