#include "ui/main_window.h"

#include <QAction>
#include <clocale>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>

#include "codec/format.h"
#include "codec/parser.h"
#include "model/codepage.h"
#include "model/state.h"
#include "ui/folder_picker.h"
#include "ui/message_sink.h"
#include "ui/pages.h"
#include "ui/text_codec.h"
#include "ui/texts.h"

namespace zce {
namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

CZorGenerateScriptDlg::CZorGenerateScriptDlg(MessageSink* sink, FolderPicker* picker, QWidget* parent)
    : QDialog(parent),
      own_sink_(sink ? nullptr : std::make_unique<MessageBoxSink>()),
      own_picker_(picker ? nullptr : std::make_unique<FileDialogFolderPicker>()),
      sink_(sink ? sink : own_sink_.get()),
      picker_(picker ? picker : own_picker_.get()),
      folder_field_(new QLineEdit(this)),
      browse_button_(new QPushButton(Text(texts::kBrowse), this)),
      load_button_(new QPushButton(Text(texts::kLoadModule), this)),
      tabs_(new QTabWidget(this)),
      module_code_page_(new CRichEditDlg),
      text_code_page_(new CMSEditDialog),
      decode_page_(new CModuleSettingDlg(sink_)),
      listing_page_(new CMSEditDialog(this)),
      line_count_label_(new QLabel(Text(texts::kLineCountStart), this)),
      about_action_(new QAction(Text(texts::kAboutEntry), this)) {
  setWindowTitle(Text(texts::kAppName));
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  setAcceptDrops(false);
  folder_field_->setAcceptDrops(false);

  auto* layout = new QVBoxLayout(this);
  auto* menu_bar = new QMenuBar(this);
  menu_bar->addAction(about_action_);
  layout->setMenuBar(menu_bar);
  // Right click on the window background: its own menu, with the entry too.
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  addAction(separator);
  addAction(about_action_);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(about_action_, &QAction::triggered, this, &CZorGenerateScriptDlg::ShowAbout);

  auto* folder_row = new QHBoxLayout;
  folder_row->addWidget(folder_field_, 1);
  folder_row->addWidget(browse_button_);
  folder_row->addWidget(load_button_);
  layout->addLayout(folder_row);

  tabs_->addTab(module_code_page_, Text(texts::kModuleCodeTab));
  tabs_->addTab(text_code_page_, Text(texts::kTextCodeTab));
  tabs_->addTab(decode_page_, Text(texts::kDecodeTab));
  tabs_->setCurrentIndex(kModuleCodeTab);
  layout->addWidget(tabs_, 1);

  listing_page_->setWindowFlag(Qt::Window, true);
  listing_page_->setWindowTitle(Text(texts::kAppName));
  listing_page_->resize(720, 520);
  listing_page_->hide();
  decode_page_->SetListingWindow(listing_page_);

  auto* bottom_row = new QHBoxLayout;
  bottom_row->addWidget(line_count_label_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  bottom_row->addWidget(buttons);
  layout->addLayout(bottom_row);
  for (QPushButton* button : {browse_button_, load_button_}) button->setAutoDefault(false);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::Browse);
  connect(load_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::LoadModule);
  connect(tabs_, &QTabWidget::currentChanged, this, &CZorGenerateScriptDlg::OnTabChanged);

  resize(900, 640);
}

CZorGenerateScriptDlg::~CZorGenerateScriptDlg() = default;

void CZorGenerateScriptDlg::keyPressEvent(QKeyEvent* event) {
  // Enter after typing a folder must not close the window (and lose the pages).
  bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && focusWidget() == folder_field_) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CZorGenerateScriptDlg::ShowLineCount() {
  line_count_label_->setText(QString::asprintf(texts::kLineCountFormat, database_.operation_count));
}

void CZorGenerateScriptDlg::OnTabChanged(int tab) {
  Process().quick_string_text_mode = false;
  if (tab == kModuleCodeTab) {
    std::string text = text_code_page_->Edit()->ModuleText();
    if (text_code_page_->Edited()) ClearLocalNames();
    module_code_page_->Edit()->SetModuleText(ConvertTextToModuleCode(text, database_));
    ShowLineCount();
  } else if (tab == kTextCodeTab) {
    std::string text = module_code_page_->Edit()->ModuleText();
    text_code_page_->Edit()->SetModuleText(ConvertModuleCodeToText(text, database_));
    text_code_page_->SetEdited(false);
    ShowLineCount();
  }
}

void CZorGenerateScriptDlg::Browse() {
  std::optional<QString> folder = picker_->PickFolder(this, folder_field_->text());
  if (folder) folder_field_->setText(*folder);
}

void CZorGenerateScriptDlg::LoadModule() {
  QByteArray folder = QFile::encodeName(folder_field_->text());
  if (!database_.Load(std::filesystem::path(folder.toStdString()))) {
    sink_->ShowMessage(this, Text(texts::kAppName), Text(texts::kLoadFailed));
    return;
  }
  sink_->ShowMessage(this, Text(texts::kAppName), Text(texts::kLoadDone));
  if (database_.scripts) decode_page_->SetDatabase(&database_);
}

void CZorGenerateScriptDlg::ShowAbout() { sink_->ShowMessage(this, Text(texts::kAboutTitle), Text(texts::kAboutText)); }

bool SelectCodePage(const QString& requested, QString* error) {
  std::string name = requested.isEmpty() ? DefaultCodePage() : requested.toStdString();
  if (std::string problem = CodePageProblem(name); !problem.empty() || !IsKnownCodePage(name)) {
    if (error) *error = QString::fromStdString(problem.empty() ? "unknown code page " + name : problem);
    return false;
  }
  SetCodePage(name);
  return true;
}

void NameApplication(QCoreApplication& app) {
  app.setOrganizationName(Text(texts::kSettingsName));
  app.setApplicationName(Text(texts::kAppName));
  app.setApplicationVersion(QStringLiteral("1.0"));
}

CZorGenerateScriptApp::CZorGenerateScriptApp(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt sets the C library to the user's locale; module numbers always use a point.
  std::setlocale(LC_NUMERIC, "C");
  NameApplication(*this);
}

int CZorGenerateScriptApp::Run() {
  // Qt has taken its own options out; anything left is not ours either.
  const QStringList rest = arguments().mid(1);
  if (!rest.isEmpty()) {
    std::fprintf(stderr, "zorcodeeditor: unknown argument %s (try --help)\n", qPrintable(rest.first()));
    return 2;
  }
  CZorGenerateScriptDlg window;
  window.exec();
  return 0;
}

}  // namespace zce
