// The pages of the main window's tab control.
#pragma once

#include <QWidget>

#include <functional>

#include <string>
#include <string_view>

#include "ui/code_edit.h"
#include "window/window_model.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zce {

// Statement text (Module_System_Code).
class CRichEditDlg : public QWidget {
  Q_OBJECT

 public:
  explicit CRichEditDlg(QWidget* parent = nullptr);
  CodeEdit* Edit() const { return edit_; }

 private:
  CodeEdit* edit_;
};

// Numeric operation-block text (Text_Code), with its edited flag: the
// model's, when the page is the window's Text_Code page.
class CMSEditDialog : public QWidget {
  Q_OBJECT

 public:
  explicit CMSEditDialog(QWidget* parent = nullptr, CodeEdit::Kind kind = CodeEdit::Kind::kTextCode,
                         WindowModel* model = nullptr);
  CodeEdit* Edit() const { return edit_; }
  bool Edited() const { return model_ ? model_->text_code_edited() : edited_; }
  void SetEdited(bool edited);

 private:
  CodeEdit* edit_;
  WindowModel* model_;
  bool edited_ = false;
};

// Runs one command on the window's model: the pages' texts handed to it
// first, what it asks shown after.
using CommandRunner = std::function<void(const std::function<void(WindowModel&)>&)>;

// The Decode page: the file list, the two generation commands, the record
// list (the blocks of a file, by address) and the item listing section, as
// the model says them.
class CModuleSettingDlg : public QWidget {
  Q_OBJECT

 public:
  CModuleSettingDlg(WindowModel* model, CommandRunner run, QWidget* parent = nullptr);

  // Shows the model's state: enabled commands or the reason why not, the
  // file list and the record list.
  void ShowState();
  // The database after a successful load; null before one, or after a failed one.
  CModuleDatabase* Database() const { return model_->decode_enabled() ? &model_->database() : nullptr; }

  QComboBox* FileList() const { return file_list_; }
  QPushButton* OutputButton() const { return output_button_; }
  QPushButton* DecompileButton() const { return decompile_button_; }
  CodeEdit* TemplateField() const { return template_field_; }
  // Double click or Enter on a name inserts it into the template.
  QListWidget* VariableList() const { return variable_list_; }
  QLabel* VariablesLabel() const { return variables_label_; }
  QPushButton* ListingButton() const { return listing_button_; }
  // Why the commands are disabled; hidden while they are enabled.
  QLabel* DisabledReason() const { return disabled_reason_; }
  // The files that hold operation blocks, and the blocks of the one picked
  // as blocks lists them; each item's data is its address.
  QComboBox* BlockFileList() const { return block_file_list_; }
  QListWidget* BlockList() const { return block_list_; }
  // The picked file's blocks read again from the module folder.
  void RefreshBlocks();

 public slots:
  void OutputAsSource();
  void DecompileAll();
  void OutputListing();
  void InsertVariable(QListWidgetItem* item);

 signals:
  // After each file of a decompile all.
  void DecompileProgress(int done, int total);
  // Double click or Enter on a block of the record list.
  void BlockChosen(const QString& address);

 private:
  void ShowBlocks();

  WindowModel* model_;
  CommandRunner run_;
  QComboBox* file_list_;
  QPushButton* output_button_;
  QPushButton* decompile_button_;
  CodeEdit* template_field_;
  QListWidget* variable_list_;
  QLabel* variables_label_;
  QPushButton* listing_button_;
  QLabel* disabled_reason_;
  QComboBox* block_file_list_;
  QListWidget* block_list_;
};

}  // namespace zce
