// The module-system folder of the window: a field and its picker, showing
// the model's folder.
#pragma once

#include <QString>
#include <QWidget>

#include "ui/pages.h"

class QLineEdit;
class QPushButton;

namespace zce {

class FolderPicker;
class ModuleSystemNames;

// The user's module-system source folder. Its names are installed for every
// conversion and decompile of the window while the field names a readable
// folder; the folder is remembered in the settings.
class ModuleSystemField : public QWidget {
  Q_OBJECT

 public:
  ModuleSystemField(WindowModel* model, CommandRunner run, FolderPicker* picker, QWidget* parent = nullptr);

  // The names read by the last Apply; null for the built-in names only.
  // Each command's context points at them.
  const ModuleSystemNames* Names() const { return model_->module_system_names(); }

  QLineEdit* Field() const { return field_; }
  QPushButton* BrowseButton() const { return browse_button_; }
  // The field shows the model's folder.
  void ShowState();

 public slots:
  // Reads the folder in the field (an empty field: the built-in names only)
  // and remembers it; false, with a message naming the file and why, when
  // it cannot be read. Then no names of a folder are in use.
  bool Apply();
  void Browse();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void OnEditingFinished();

 private:
  WindowModel* model_;
  CommandRunner run_;
  FolderPicker* picker_;
  QLineEdit* field_;
  QPushButton* browse_button_;
};

}  // namespace zce
