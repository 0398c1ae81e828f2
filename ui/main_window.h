// The main window and the application object that runs it.
#pragma once

#include <QApplication>
#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "model/context.h"
#include "model/database.h"
#include "ui/find_bar.h"
#include "window/window_model.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zce {

class CMSEditDialog;
class CodeEdit;
class CModuleSettingDlg;
class CRichEditDlg;
class FolderPicker;
class MessageSink;
class ModuleSystemField;

class CZorGenerateScriptDlg : public QDialog {
  Q_OBJECT

 public:
  // Null sink or picker: message boxes and the folder dialog.
  // code_page: what the module is read and shown with (SelectCodePage).
  explicit CZorGenerateScriptDlg(const CodePage& code_page, MessageSink* sink = nullptr,
                                 FolderPicker* picker = nullptr, QWidget* parent = nullptr);
  ~CZorGenerateScriptDlg() override;

  enum Tab { kModuleCodeTab = 0, kTextCodeTab = 1, kDecodeTab = 2 };

  CModuleDatabase& Database() { return model_.database(); }
  WindowModel& Model() { return model_; }
  // The folder field: an editable list of the recent folders.
  QComboBox* FolderBox() const { return folder_box_; }
  QLineEdit* FolderField() const { return folder_field_; }
  QPushButton* BrowseButton() const { return browse_button_; }
  QPushButton* LoadButton() const { return load_button_; }
  QTabWidget* Tabs() const { return tabs_; }
  QLabel* LineCountLabel() const { return line_count_label_; }
  CRichEditDlg* ModuleCodePage() const { return module_code_page_; }
  CMSEditDialog* TextCodePage() const { return text_code_page_; }
  // Copies the Text_Code page in file form (count first, one line).
  QPushButton* CopyFileFormButton() const { return copy_file_form_button_; }
  CModuleSettingDlg* DecodePage() const { return decode_page_; }
  // The page without a tab; item listings are shown in it as a window of its own.
  CMSEditDialog* ListingPage() const { return listing_page_; }
  QAction* AboutAction() const { return about_action_; }
  // Writes the block opened from the record list back into the module;
  // enabled while one is open. Beside it, the block's address and file.
  QPushButton* WriteBackButton() const { return write_back_button_; }
  QLabel* OpenBlockLabel() const { return open_block_label_; }
  ModuleSystemField* ModuleSystem() const { return module_system_field_; }
  // A new context for one command, under the window's settings (its code
  // page, the names of the module-system field).
  ConversionContext CommandContext() const;
  FindBar* Find() const { return find_bar_; }
  // The code field of the tab in front (the template field on Decode).
  CodeEdit* CurrentEdit() const;
  // True while a code page holds text typed or pasted since the last
  // conversion; closing then asks first.
  bool HoldsUnconvertedText() const { return model_.HoldsUnconvertedText(); }

 public slots:
  void Browse();
  void LoadModule();
  void ShowAbout();
  // Brings the page of the last conversion error to the front and selects
  // its line (F8, or a click on the message).
  void JumpToError();
  // The block of that address opens on the Module_System_Code page, as
  // show prints it.
  void OpenBlock(const QString& address);
  // The Module_System_Code page converted and put in the open block's place,
  // after a question that names the file; then the module is read again.
  void WriteBack();
  void accept() override;
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void OnTabChanged(int tab);

 private:
  // One command on the model: the fields' texts handed to it first, its
  // effects shown after.
  void Run(const std::function<void(WindowModel&)>& command);
  void SyncToModel();
  void ApplyEffects();
  void Apply(const Effect& effect);
  CodeEdit* PageEdit(Page page) const;
  void ShowLabel();
  void ShowFolder();
  void ShowOpenBlock();
  void SaveSettings();
  void OnFindSubmitted(FindBar::Mode mode, const QString& text, bool backward);
  void FindAgain(bool backward);
  void CopyFileForm();
  // A tab brought to the front without a conversion.
  void ShowTab(int tab);

  std::unique_ptr<MessageSink> own_sink_;
  std::unique_ptr<FolderPicker> own_picker_;
  MessageSink* sink_;
  FolderPicker* picker_;
  WindowModel model_;

  QComboBox* folder_box_;
  QLineEdit* folder_field_;
  QPushButton* browse_button_;
  QPushButton* load_button_;
  QTabWidget* tabs_;
  CRichEditDlg* module_code_page_;
  CMSEditDialog* text_code_page_;
  QPushButton* copy_file_form_button_;
  CModuleSettingDlg* decode_page_;
  CMSEditDialog* listing_page_;
  QLabel* line_count_label_;
  QAction* about_action_;
  QPushButton* write_back_button_;
  QLabel* open_block_label_;
  FindBar* find_bar_;
  ModuleSystemField* module_system_field_;
  // What the close the model agrees to does: accept (OK) or reject.
  bool close_accepts_ = false;
};

// The module code page: the name given (an iconv name), or the locale's
// default for an empty one. Nothing, with a reason, for an unknown name.
std::optional<CodePage> SelectCodePage(const QString& requested, QString* error);

// Names the application and its settings store (the folder history lives there).
void NameApplication(QCoreApplication& app);

class CZorGenerateScriptApp : public QApplication {
 public:
  CZorGenerateScriptApp(int& argc, char** argv);
  // Runs the main window modally with code_page (SelectCodePage); the exit code.
  int Run(const CodePage& code_page);
};

}  // namespace zce
