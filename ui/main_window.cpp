#include "ui/main_window.h"

#include <QAction>
#include <QClipboard>
#include <clocale>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>

#include "codec/conversion.h"
#include "codec/format.h"
#include "files/block_edit.h"
#include "files/blocks.h"
#include "files/load_sequence.h"
#include "codec/parser.h"
#include "model/codepage.h"
#include "model/context.h"
#include "ui/code_edit.h"
#include "ui/conversion.h"
#include "ui/find_bar.h"
#include "ui/folder_picker.h"
#include "ui/message_sink.h"
#include "ui/module_system_field.h"
#include "ui/pages.h"
#include "ui/text_codec.h"
#include "ui/texts.h"

namespace zce {
namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The folder a drag carries: one local folder, nothing else.
std::optional<QString> DraggedFolder(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().first();
  if (!url.isLocalFile()) return std::nullopt;
  QFileInfo info(url.toLocalFile());
  if (!info.isDir()) return std::nullopt;
  return QDir::toNativeSeparators(info.absoluteFilePath());
}

QString LoadFailureDetails(const CModuleDatabase& database) {
  QStringList lines;
  for (const LoadFailure& failure : database.failures) {
    for (const std::string& line : failure.Lines()) lines << QString::fromStdString(line);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

CZorGenerateScriptDlg::CZorGenerateScriptDlg(const CodePage& code_page, MessageSink* sink, FolderPicker* picker,
                                             QWidget* parent)
    : QDialog(parent),
      own_sink_(sink ? nullptr : std::make_unique<MessageBoxSink>()),
      own_picker_(picker ? nullptr : std::make_unique<FileDialogFolderPicker>()),
      sink_(sink ? sink : own_sink_.get()),
      picker_(picker ? picker : own_picker_.get()),
      folder_box_(new QComboBox(this)),
      folder_field_(nullptr),
      browse_button_(new QPushButton(Text(texts::kBrowse), this)),
      load_button_(new QPushButton(Text(texts::kLoadModule), this)),
      tabs_(new QTabWidget(this)),
      module_code_page_(new CRichEditDlg),
      text_code_page_(new CMSEditDialog),
      copy_file_form_button_(new QPushButton(Text(texts::kCopyFileForm), text_code_page_)),
      decode_page_(new CModuleSettingDlg(sink_)),
      listing_page_(new CMSEditDialog(this, CodeEdit::Kind::kPlain)),
      line_count_label_(new QLabel(Text(texts::kLineCountStart), this)),
      about_action_(new QAction(Text(texts::kAboutEntry), this)),
      write_back_button_(new QPushButton(Text(texts::kWriteBack), this)),
      open_block_label_(new QLabel(this)),
      find_bar_(new FindBar(this)),
      code_page_(code_page) {
  setWindowTitle(Text(texts::kAppName));
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  // A folder dropped from a file manager fills the folder field.
  setAcceptDrops(true);
  folder_box_->setEditable(true);
  folder_box_->setInsertPolicy(QComboBox::NoInsert);
  folder_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  folder_field_ = folder_box_->lineEdit();
  folder_field_->setAcceptDrops(false);
  const QStringList history = FolderHistory();
  ShowFolderHistory(history.isEmpty() ? QString() : history.first());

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
  folder_row->addWidget(folder_box_, 1);
  folder_row->addWidget(browse_button_);
  folder_row->addWidget(load_button_);
  layout->addLayout(folder_row);
  module_system_field_ = new ModuleSystemField(sink_, picker_, this);
  layout->addWidget(module_system_field_);
  decode_page_->SetContextSource([this] { return CommandContext(); });
  // Every text field reads and writes module bytes in the window's code page.
  for (CodeEdit* edit : {module_code_page_->Edit(), text_code_page_->Edit(), listing_page_->Edit(),
                         decode_page_->TemplateField()}) {
    edit->SetCodePage(code_page_.name());
  }

  text_code_page_->layout()->addWidget(copy_file_form_button_);
  text_code_page_->layout()->setAlignment(copy_file_form_button_, Qt::AlignRight);
  tabs_->addTab(module_code_page_, Text(texts::kModuleCodeTab));
  tabs_->addTab(text_code_page_, Text(texts::kTextCodeTab));
  tabs_->addTab(decode_page_, Text(texts::kDecodeTab));
  tabs_->setCurrentIndex(kModuleCodeTab);
  layout->addWidget(tabs_, 1);
  layout->addWidget(find_bar_);

  listing_page_->setWindowFlag(Qt::Window, true);
  listing_page_->setWindowTitle(Text(texts::kAppName));
  listing_page_->resize(720, 520);
  listing_page_->hide();
  decode_page_->SetListingWindow(listing_page_);

  auto* bottom_row = new QHBoxLayout;
  bottom_row->addWidget(line_count_label_, 1);
  bottom_row->addWidget(open_block_label_);
  bottom_row->addWidget(write_back_button_);
  write_back_button_->setEnabled(false);
  line_count_label_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  bottom_row->addWidget(buttons);
  layout->addLayout(bottom_row);
  for (QPushButton* button : {browse_button_, load_button_, copy_file_form_button_, write_back_button_}) button->setAutoDefault(false);
  connect(decode_page_, &CModuleSettingDlg::BlockChosen, this, &CZorGenerateScriptDlg::OpenBlock);
  connect(write_back_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::WriteBack);

  connect(buttons, &QDialogButtonBox::accepted, this, &CZorGenerateScriptDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CZorGenerateScriptDlg::reject);
  connect(module_code_page_->Edit(), &CodeEdit::UserEdited, this, [this] {
    module_code_typed_ = true;
    OnPageEdited(kModuleCodeTab);
  });
  connect(text_code_page_->Edit(), &CodeEdit::UserEdited, this, [this] {
    text_code_typed_ = true;
    OnPageEdited(kTextCodeTab);
  });
  connect(browse_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::Browse);
  connect(load_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::LoadModule);
  connect(copy_file_form_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::CopyFileForm);
  connect(tabs_, &QTabWidget::currentChanged, this, &CZorGenerateScriptDlg::OnTabChanged);

  // The editor's keys, on both code pages (shortcuts, not actions: the
  // window's actions make its context menu).
  auto add_key = [this](QKeySequence key, auto slot) {
    connect(new QShortcut(key, this), &QShortcut::activated, this, slot);
  };
  add_key(QKeySequence::Find, [this] { find_bar_->Open(FindBar::Mode::kFind); });
  add_key(QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
    if (tabs_->currentIndex() != kDecodeTab) find_bar_->Open(FindBar::Mode::kGoToLine);
  });
  add_key(QKeySequence(Qt::Key_F3), [this] { FindAgain(false); });
  add_key(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindAgain(true); });
  add_key(QKeySequence(Qt::Key_F8), [this] { JumpToError(); });
  connect(find_bar_, &FindBar::Submitted, this, &CZorGenerateScriptDlg::OnFindSubmitted);
  connect(find_bar_, &FindBar::Closed, this, [this] { CurrentEdit()->setFocus(); });
  for (CodeEdit* edit : {module_code_page_->Edit(), text_code_page_->Edit(), decode_page_->TemplateField()}) {
    connect(edit, &CodeEdit::EscapePressed, find_bar_, &QWidget::hide);
  }
  line_count_label_->installEventFilter(this);

  resize(900, 640);
}

CZorGenerateScriptDlg::~CZorGenerateScriptDlg() = default;

void CZorGenerateScriptDlg::keyPressEvent(QKeyEvent* event) {
  // Enter presses a button only when one has the focus: Enter in the folder
  // field or the variable list must not close the window.
  bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool CZorGenerateScriptDlg::ConfirmClose() {
  if (!HoldsUnconvertedText()) return true;
  return sink_->Offer(this, Text(texts::kAppName), Text(texts::kCloseQuestion), Text(texts::kClose),
                      Text(texts::kKeepOpen));
}

void CZorGenerateScriptDlg::accept() {
  if (ConfirmClose()) QDialog::accept();
}

void CZorGenerateScriptDlg::reject() {
  if (ConfirmClose()) QDialog::reject();
}

void CZorGenerateScriptDlg::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CZorGenerateScriptDlg::dragMoveEvent(QDragMoveEvent* event) {
  if (DraggedFolder(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void CZorGenerateScriptDlg::dropEvent(QDropEvent* event) {
  std::optional<QString> folder = DraggedFolder(event->mimeData());
  if (!folder) {
    event->ignore();
    return;
  }
  folder_field_->setText(*folder);
  event->acceptProposedAction();
}

CodeEdit* CZorGenerateScriptDlg::CurrentEdit() const {
  switch (tabs_->currentIndex()) {
    case kModuleCodeTab:
      return module_code_page_->Edit();
    case kTextCodeTab:
      return text_code_page_->Edit();
    default:
      return decode_page_->TemplateField();
  }
}

void CZorGenerateScriptDlg::OnFindSubmitted(FindBar::Mode mode, const QString& text, bool backward) {
  CodeEdit* edit = CurrentEdit();
  if (mode == FindBar::Mode::kFind) {
    find_bar_->ShowStatus(edit->FindText(text, backward) ? QString() : Text(texts::kNotFound));
    return;
  }
  if (!edit->GoToLine(text.toInt())) {
    find_bar_->ShowStatus(Text(texts::kNoSuchLine));
    return;
  }
  find_bar_->hide();
  edit->setFocus();
}

void CZorGenerateScriptDlg::FindAgain(bool backward) {
  const QString text = find_bar_->SearchText();
  if (text.isEmpty()) {
    find_bar_->Open(FindBar::Mode::kFind);
    return;
  }
  bool found = CurrentEdit()->FindText(text, backward);
  if (find_bar_->isVisible()) find_bar_->ShowStatus(found ? QString() : Text(texts::kNotFound));
}

void CZorGenerateScriptDlg::SetError(int tab, int line) {
  error_tab_ = tab;
  error_line_ = line;
  const bool jump = tab >= 0 && line > 0;
  line_count_label_->setCursor(jump ? Qt::PointingHandCursor : Qt::ArrowCursor);
  line_count_label_->setToolTip(jump ? Text(texts::kJumpHint) : QString());
}

void CZorGenerateScriptDlg::ClearError() {
  if (error_tab_ < 0) return;
  SetError(-1, 0);
  line_count_label_->setText(Text(texts::kLineCountStart));
}

void CZorGenerateScriptDlg::OnPageEdited(int tab) {
  // The error is about text that is no longer there.
  if (tab == error_tab_) ClearError();
  // The page that failed to convert may be converted over again, now that
  // the other one has something new.
  if (kept_page_ >= 0 && tab != kept_page_) kept_page_ = -1;
}

void CZorGenerateScriptDlg::ShowTab(int tab) {
  if (tabs_->currentIndex() == tab) return;
  QSignalBlocker blocker(tabs_);
  tabs_->setCurrentIndex(tab);
  current_tab_ = tab;
}

void CZorGenerateScriptDlg::JumpToError() {
  if (error_tab_ < 0 || error_line_ <= 0) return;
  // Only a look at the page: no conversion.
  ShowTab(error_tab_);
  CodeEdit* edit = CurrentEdit();
  edit->GoToLine(error_line_);
  edit->setFocus();
}

bool CZorGenerateScriptDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == line_count_label_ && event->type() == QEvent::MouseButtonRelease) JumpToError();
  return QDialog::eventFilter(watched, event);
}

void CZorGenerateScriptDlg::ShowFolderHistory(const QString& current) {
  folder_box_->clear();
  folder_box_->addItems(FolderHistory());
  folder_field_->setText(current);
}

void CZorGenerateScriptDlg::ShowLineCount() {
  line_count_label_->setText(QString::asprintf(texts::kLineCountFormat, operation_count_));
}

ConversionContext CZorGenerateScriptDlg::CommandContext() const {
  ConversionContext context;
  context.code_page = code_page_;
  context.module_system = module_system_field_->Names();
  return context;
}

bool CZorGenerateScriptDlg::ConvertInto(int tab) {
  // The conversion's own context; the local names go from one conversion to
  // the next, so that a block keeps its names through both pages.
  ConversionContext context = CommandContext();
  context.local_names = std::move(local_names_);
  ConversionResult result;
  QString statements;  // the page's new text, as the conversion hands it over
  if (tab == kModuleCodeTab) {
    // Line breaks are kept: an error names the line of the page it is on.
    std::string text = text_code_page_->Edit()->ModuleText();
    if (text_code_page_->Edited()) context.ClearLocalNames();
    // In pieces of whole lines: the statements, which can be many times the
    // block's size, are never held as bytes beside the page's text.
    result = ConvertToModuleCodeInPieces(text, database_, context, [&](std::string_view piece) {
      statements += ModuleToPageText(piece, code_page_.name());
    });
  } else {
    result = ConvertToText(module_code_page_->Edit()->ModuleText(), database_, context);
  }
  local_names_ = std::move(context.local_names);
  operation_count_ = context.operation_count;
  if (result.failed) {
    line_count_label_->setText(QString::fromStdString(result.text));
    const int source = tab == kModuleCodeTab ? kTextCodeTab : kModuleCodeTab;
    SetError(source, result.error_line);
    kept_page_ = source;
    return false;
  }
  SetError(-1, 0);
  kept_page_ = -1;
  if (tab == kModuleCodeTab) {
    module_code_page_->Edit()->ReplacePageText(statements);
  } else {
    text_code_page_->Edit()->ReplaceModuleText(OperationsPerLine(result.text));
    text_code_page_->SetEdited(false);
  }
  module_code_typed_ = false;
  text_code_typed_ = false;
  ShowLineCount();
  return true;
}

void CZorGenerateScriptDlg::CopyFileForm() {
  ConversionResult result = ConvertToFileForm(text_code_page_->Edit()->ModuleText());
  if (result.failed) {
    line_count_label_->setText(QString::fromStdString(result.text));
    SetError(kTextCodeTab, result.error_line);
    return;
  }
  QGuiApplication::clipboard()->setText(QString::fromLatin1(result.text.data(), static_cast<qsizetype>(result.text.size())));
  line_count_label_->setText(QString::asprintf(texts::kFileFormCopied, result.operation_count));
}

void CZorGenerateScriptDlg::OnTabChanged(int tab) {
  const bool code_tab = tab == kModuleCodeTab || tab == kTextCodeTab;
  // Back from the Decode page, text typed into the page stays as it is; so
  // does the text of a page that failed to convert, until the other page is
  // edited.
  const bool typed_here = tab == kModuleCodeTab ? module_code_typed_ : text_code_typed_;
  const bool skip = (current_tab_ == kDecodeTab && typed_here) || tab == kept_page_;
  // A failed conversion leaves this page as it was and the error on the
  // label (F8 goes to it); the tab asked for is shown all the same.
  if (code_tab && !skip) ConvertInto(tab);
  current_tab_ = tab;
}

void CZorGenerateScriptDlg::CloseBlock() {
  open_address_.clear();
  open_block_label_->clear();
  write_back_button_->setEnabled(false);
}

void CZorGenerateScriptDlg::OpenBlock(const QString& address) {
  if (!decode_page_->Database()) return;
  std::string why;
  std::optional<BlockAddress> parsed = ParseBlockAddress(address.toStdString(), why);
  std::optional<LocatedBlock> target =
      parsed ? LocateBlock(CommandContext(), database_.folder, *parsed, why) : std::nullopt;
  ConversionContext context = CommandContext();
  ConversionResult shown;
  if (target) {
    shown = ShowBlock(*target, database_, context);
    if (shown.failed) why = address.toStdString() + ": " + shown.text;
  }
  if (!target || shown.failed) {
    sink_->ShowMessage(this, Text(texts::kAppName), QString::fromStdString(why));
    return;
  }
  local_names_ = std::move(context.local_names);
  operation_count_ = static_cast<int32_t>(target->block().block.count);
  module_code_page_->Edit()->ReplaceModuleText(shown.text);
  text_code_page_->Edit()->ReplaceModuleText(OperationsPerLine(target->file.Page(target->block())));
  text_code_page_->SetEdited(false);
  module_code_typed_ = false;
  text_code_typed_ = false;
  kept_page_ = -1;
  SetError(-1, 0);
  ShowLineCount();
  open_address_ = target->block().address;
  open_block_label_->setText(Text(texts::kOpenBlock).arg(QString::fromStdString(open_address_),
                                                         QString::fromStdString(target->file.name)));
  write_back_button_->setEnabled(true);
  ShowTab(kModuleCodeTab);
  module_code_page_->Edit()->setFocus();
}

void CZorGenerateScriptDlg::WriteBack() {
  if (open_address_.empty() || !decode_page_->Database()) return;
  // Text_Code typed since the last conversion is what the user means to
  // write: it goes through the Module_System_Code page first.
  if (tabs_->currentIndex() == kTextCodeTab && text_code_typed_ && !ConvertInto(kModuleCodeTab)) return;
  // The file as it is now: an earlier write-back moved its blocks.
  std::string why;
  std::optional<BlockAddress> address = ParseBlockAddress(open_address_, why);
  std::optional<LocatedBlock> target =
      address ? LocateBlock(CommandContext(), database_.folder, *address, why) : std::nullopt;
  if (!target) {
    sink_->ShowMessage(this, Text(texts::kAppName), QString::fromStdString(why));
    return;
  }
  ConversionContext context = CommandContext();
  const BlockEdit edit = ConvertBlockEdit(*target, module_code_page_->Edit()->ModuleText(), database_, context);
  if (edit.conversion.failed) {
    // Nothing written; the error as the pages show theirs.
    line_count_label_->setText(QString::fromStdString(edit.conversion.text));
    SetError(kModuleCodeTab, edit.conversion.error_line);
    return;
  }
  const QString file_name = QString::fromStdString(target->file.name);
  if (edit.Unchanged(*target)) {
    line_count_label_->setText(QString::fromStdString(target->file.name + ": " + open_address_ + " is unchanged"));
    SetError(-1, 0);
    return;
  }
  QStringList added;
  for (const std::string& line : AdditionLines(database_, edit.additions)) added << QString::fromStdString(line);
  const QString path = QFile::decodeName(QByteArray::fromStdString(database_.FilePath(target->file.name).string()));
  QString question = Text(texts::kWriteBackQuestion).arg(QString::fromStdString(open_address_), file_name, path);
  if (!added.isEmpty()) question += QStringLiteral("\r\n") + added.join(QStringLiteral("\r\n"));
  if (!sink_->Offer(this, Text(texts::kAppName), question, Text(texts::kWriteBack), Text(texts::kCancel))) return;

  const WrittenBlockEdit written = WriteBlockEdit(*target, edit, database_, context);
  QStringList lines;
  lines << QString::fromStdString(written.ok ? written.summary : written.why);
  for (const std::string& line : written.added) lines << QString::fromStdString(line);
  line_count_label_->setText(lines.join(QLatin1Char('\n')));
  SetError(-1, 0);
  sink_->ShowMessage(this, Text(texts::kAppName), lines.join(QStringLiteral("\r\n")));
  if (written.ok) {
    // The pages as the module now holds the block.
    local_names_ = std::move(context.local_names);
    operation_count_ = edit.conversion.operation_count;
    text_code_page_->Edit()->ReplaceModuleText(OperationsPerLine(edit.conversion.text));
    text_code_page_->SetEdited(false);
    module_code_typed_ = false;
    text_code_typed_ = false;
    kept_page_ = -1;
  }
  // Further conversions and decompiles see the module as it now is.
  if (written.ok || !written.added.empty()) ReloadModule();
}

void CZorGenerateScriptDlg::ReloadModule() {
  const std::filesystem::path folder = database_.folder;
  if (zce::LoadModule(database_, CommandContext(), folder)) {
    decode_page_->SetDatabase(database_.scripts ? &database_ : nullptr);
    return;
  }
  CloseBlock();
  ShowLoadFailure();
}

void CZorGenerateScriptDlg::ShowLoadFailure() {
  // Half-loaded data must not be decoded, nor converted against: the pages
  // convert as before any load.
  const QString details = LoadFailureDetails(database_);
  decode_page_->SetDatabase(nullptr, Text(texts::kLoadFailed) + QLatin1Char('\n') + details);
  database_.Clear();
  sink_->ShowMessage(this, Text(texts::kAppName), Text(texts::kLoadFailed), details);
}

void CZorGenerateScriptDlg::Browse() {
  std::optional<QString> folder = picker_->PickFolder(this, folder_field_->text());
  if (folder) ShowFolderHistory(*folder);
}

void CZorGenerateScriptDlg::LoadModule() {
  QByteArray folder = QFile::encodeName(folder_field_->text());
  // An error found against the module before may not hold against this one,
  // nor a block opened from it.
  ClearError();
  CloseBlock();
  if (!zce::LoadModule(database_, CommandContext(), std::filesystem::path(folder.toStdString()))) {
    ShowLoadFailure();
    return;
  }
  const QString loaded = folder_field_->text();
  RememberFolder(loaded);
  ShowFolderHistory(loaded);
  sink_->ShowMessage(this, Text(texts::kAppName), Text(texts::kLoadDone));
  decode_page_->SetDatabase(database_.scripts ? &database_ : nullptr);
}

void CZorGenerateScriptDlg::ShowAbout() { sink_->ShowMessage(this, Text(texts::kAboutTitle), Text(texts::kAboutText)); }

std::optional<CodePage> SelectCodePage(const QString& requested, QString* error) {
  std::string name = requested.isEmpty() ? DefaultCodePage() : requested.toStdString();
  if (std::string problem = CodePageProblem(name); !problem.empty() || !IsKnownCodePage(name)) {
    if (error) *error = QString::fromStdString(problem.empty() ? "unknown code page " + name : problem);
    return std::nullopt;
  }
  return CodePage::Named(name);
}

void NameApplication(QCoreApplication& app) {
  app.setOrganizationName(Text(texts::kSettingsName));
  app.setApplicationName(Text(texts::kAppName));
  app.setApplicationVersion(QStringLiteral(ZCE_VERSION));
}

CZorGenerateScriptApp::CZorGenerateScriptApp(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt sets the C library to the user's locale; module numbers always use a point.
  std::setlocale(LC_NUMERIC, "C");
  NameApplication(*this);
}

int CZorGenerateScriptApp::Run(const CodePage& code_page) {
  // Qt has taken its own options out; anything left is not ours either.
  const QStringList rest = arguments().mid(1);
  if (!rest.isEmpty()) {
    std::fprintf(stderr, "zorcodeeditor: unknown argument %s (try --help)\n", qPrintable(rest.first()));
    return 2;
  }
  CZorGenerateScriptDlg window(code_page);
  window.exec();
  return 0;
}

}  // namespace zce
