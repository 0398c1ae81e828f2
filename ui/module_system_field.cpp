/*
 * Binds a line edit and a browse button to the folder held by the window model. The widget keeps
 * no folder of its own: finished edits and picked folders become commands passed to run_, and
 * ShowState copies the model's folder back into the field.
 */
#include "ui/module_system_field.h"

#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/folder_picker.h"
#include "window/texts.h"

namespace zce {

ModuleSystemField::ModuleSystemField(WindowModel* model, CommandRunner run, FolderPicker* picker, QWidget* parent)
    : QWidget(parent),
      model_(model),
      run_(std::move(run)),
      picker_(picker),
      field_(new QLineEdit(this)),
      browse_button_(new QPushButton(QString::fromUtf8(texts::kBrowse), this)) {
  field_->setAcceptDrops(false);
  field_->installEventFilter(this);
  // In a dialog, push buttons are auto-default, so Enter could press this one.
  browse_button_->setAutoDefault(false);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(QString::fromUtf8(texts::kModuleSystemLabel), this));
  row->addWidget(field_, 1);
  row->addWidget(browse_button_);
  connect(field_, &QLineEdit::editingFinished, this, &ModuleSystemField::OnEditingFinished);
  connect(browse_button_, &QPushButton::clicked, this, &ModuleSystemField::Browse);
  ShowState();
}

void ModuleSystemField::ShowState() {
  const QString folder = QString::fromStdString(model_->module_system_folder());
  // Setting equal text would still move the cursor to the end and clear the undo history.
  if (field_->text() != folder) field_->setText(folder);
}

// The result is written through a captured reference, so run_ has to execute the command before it
// returns; otherwise false comes back.
bool ModuleSystemField::Apply() {
  bool ok = false;
  run_([&](WindowModel& model) { ok = model.ApplyModuleSystem(); });
  return ok;
}

bool ModuleSystemField::eventFilter(QObject* watched, QEvent* event) {
  // Enter reads the folder; it must not reach the dialog, which would close.
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Called directly because the swallowed key never reaches the line edit, which would
      // otherwise emit editingFinished.
      OnEditingFinished();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ModuleSystemField::OnEditingFinished() {
  // Also sent when the field loses focus; the model reads the folder only
  // when it changed.
  run_([](WindowModel& model) { model.ModuleSystemEditingFinished(); });
}

void ModuleSystemField::Browse() {
  std::optional<QString> folder = picker_->PickFolder(window(), field_->text());
  if (!folder) return;
  const std::string chosen = folder->toStdString();
  run_([&](WindowModel& model) { model.ModuleSystemChosen(chosen); });
}

}  // namespace zce
