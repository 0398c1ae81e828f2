// The pages of the main window's tab control.
#pragma once

#include <QWidget>

#include <functional>

#include <string>
#include <string_view>

#include "model/context.h"
#include "ui/code_edit.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zce {

class CModuleDatabase;
class MessageSink;

// Statement text (Module_System_Code).
class CRichEditDlg : public QWidget {
  Q_OBJECT

 public:
  explicit CRichEditDlg(QWidget* parent = nullptr);
  CodeEdit* Edit() const { return edit_; }

 private:
  CodeEdit* edit_;
};

// Numeric operation-block text (Text_Code), with its edited flag.
class CMSEditDialog : public QWidget {
  Q_OBJECT

 public:
  explicit CMSEditDialog(QWidget* parent = nullptr, CodeEdit::Kind kind = CodeEdit::Kind::kTextCode);
  CodeEdit* Edit() const { return edit_; }
  bool Edited() const { return edited_; }
  void SetEdited(bool edited) { edited_ = edited; }

 private:
  CodeEdit* edit_;
  bool edited_ = false;
};

// The Decode page: the file list, the two generation commands, the record
// list (the blocks of a file, by address) and the item listing section.
class CModuleSettingDlg : public QWidget {
  Q_OBJECT

 public:
  CModuleSettingDlg(MessageSink* sink, QWidget* parent = nullptr);

  // After a load: remembers the database and lists the 27 files, nothing
  // selected. Null (no load yet, or a failed one): the commands are disabled
  // and the page says why (why_disabled; empty: a module is to be loaded first).
  void SetDatabase(CModuleDatabase* database, const QString& why_disabled = QString());
  CModuleDatabase* Database() const { return database_; }
  // Where item listings go.
  void SetListingWindow(CMSEditDialog* window) { listing_window_ = window; }
  // Makes the context of each command under the window's settings; without
  // one, commands use a plain context.
  void SetContextSource(std::function<ConversionContext()> source) { context_source_ = std::move(source); }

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
  ConversionContext CommandContext() const;

  MessageSink* sink_;
  CModuleDatabase* database_ = nullptr;
  CMSEditDialog* listing_window_ = nullptr;
  std::function<ConversionContext()> context_source_;
  bool busy_ = false;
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
