// The main window and the application object that runs it.
#pragma once

#include <QApplication>
#include <QDialog>

#include <memory>

#include "model/database.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zce {

class CMSEditDialog;
class CModuleSettingDlg;
class CRichEditDlg;
class FolderPicker;
class MessageSink;
class ModuleSystemField;

class CZorGenerateScriptDlg : public QDialog {
  Q_OBJECT

 public:
  // Null sink or picker: message boxes and the folder dialog.
  explicit CZorGenerateScriptDlg(MessageSink* sink = nullptr, FolderPicker* picker = nullptr,
                                 QWidget* parent = nullptr);
  ~CZorGenerateScriptDlg() override;

  enum Tab { kModuleCodeTab = 0, kTextCodeTab = 1, kDecodeTab = 2 };

  CModuleDatabase& Database() { return database_; }
  QLineEdit* FolderField() const { return folder_field_; }
  QPushButton* BrowseButton() const { return browse_button_; }
  QPushButton* LoadButton() const { return load_button_; }
  QTabWidget* Tabs() const { return tabs_; }
  QLabel* LineCountLabel() const { return line_count_label_; }
  CRichEditDlg* ModuleCodePage() const { return module_code_page_; }
  CMSEditDialog* TextCodePage() const { return text_code_page_; }
  CModuleSettingDlg* DecodePage() const { return decode_page_; }
  // The page without a tab; item listings are shown in it as a window of its own.
  CMSEditDialog* ListingPage() const { return listing_page_; }
  QAction* AboutAction() const { return about_action_; }
  ModuleSystemField* ModuleSystem() const { return module_system_field_; }

 public slots:
  void Browse();
  void LoadModule();
  void ShowAbout();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  void OnTabChanged(int tab);

 private:
  void ShowLineCount();

  std::unique_ptr<MessageSink> own_sink_;
  std::unique_ptr<FolderPicker> own_picker_;
  MessageSink* sink_;
  FolderPicker* picker_;
  CModuleDatabase database_;

  QLineEdit* folder_field_;
  QPushButton* browse_button_;
  QPushButton* load_button_;
  QTabWidget* tabs_;
  CRichEditDlg* module_code_page_;
  CMSEditDialog* text_code_page_;
  CModuleSettingDlg* decode_page_;
  CMSEditDialog* listing_page_;
  QLabel* line_count_label_;
  QAction* about_action_;
  ModuleSystemField* module_system_field_;
};

// Sets the module code page: the name given (an iconv name), or the
// locale's default for an empty one. False with a reason for an unknown name.
bool SelectCodePage(const QString& requested, QString* error);

// Names the application and its settings store (the folder history lives there).
void NameApplication(QCoreApplication& app);

class CZorGenerateScriptApp : public QApplication {
 public:
  CZorGenerateScriptApp(int& argc, char** argv);
  // Runs the main window modally; the exit code. The code page is set
  // before (SelectCodePage).
  int Run();
};

}  // namespace zce
