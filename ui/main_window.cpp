/*
 * Builds the main dialog and connects its widgets to a WindowModel, which holds the state and
 * makes the decisions. User commands go through Run(): the widgets' text is copied into the model,
 * the command runs on it, and the effects it queued are applied to the widgets one by one. Slots
 * therefore do not change pages or settings themselves; they ask the model and let Apply() show
 * the outcome. The end of the code chooses the code page and starts the application, whose names
 * must be set before the dialog reads its settings.
 */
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

#include <QSettings>

#include <cstdio>
#include <optional>

#include "model/codepage.h"
#include "ui/code_edit.h"
#include "ui/find_bar.h"
#include "ui/folder_picker.h"
#include "ui/message_sink.h"
#include "ui/module_system_field.h"
#include "ui/pages.h"
#include "ui/text_codec.h"
#include "window/texts.h"

namespace zce {
namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

constexpr const char* kModuleSystemKey = "ModuleSystem/Folder";

// Runs while the dialog's model is being constructed. QSettings() finds its store by the
// organization and application names, so NameApplication() has to come first. A key that was never
// written reads as an empty list or string.
WindowSettings StoredSettings() {
  WindowSettings settings;
  for (const QString& folder : FolderHistory()) settings.recent_folders.push_back(folder.toStdString());
  settings.module_system_folder = QSettings().value(kModuleSystemKey).toString().toStdString();
  return settings;
}

// The local paths a drag carries; nothing when it carries anything else.
std::vector<std::string> DraggedPaths(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  std::vector<std::string> paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

}  // namespace

// A null sink or picker is replaced by one that the dialog owns. One passed in is only borrowed:
// the dialog keeps the pointer without deleting it, so it must outlive the dialog.
CZorGenerateScriptDlg::CZorGenerateScriptDlg(const CodePage& code_page, MessageSink* sink, FolderPicker* picker,
                                             QWidget* parent)
    : QDialog(parent),
      own_sink_(sink ? nullptr : std::make_unique<MessageBoxSink>()),
      own_picker_(picker ? nullptr : std::make_unique<FileDialogFolderPicker>()),
      sink_(sink ? sink : own_sink_.get()),
      picker_(picker ? picker : own_picker_.get()),
      model_(StoredSettings(), code_page),
      folder_box_(new QComboBox(this)),
      folder_field_(nullptr),
      browse_button_(new QPushButton(Text(texts::kBrowse), this)),
      load_button_(new QPushButton(Text(texts::kLoadModule), this)),
      tabs_(new QTabWidget(this)),
      module_code_page_(new CRichEditDlg),
      text_code_page_(new CMSEditDialog(nullptr, CodeEdit::Kind::kTextCode, &model_)),
      copy_file_form_button_(new QPushButton(Text(texts::kCopyFileForm), text_code_page_)),
      decode_page_(new CModuleSettingDlg(&model_, [this](const auto& command) { Run(command); })),
      listing_page_(new CMSEditDialog(this, CodeEdit::Kind::kPlain)),
      line_count_label_(new QLabel(Text(texts::kLineCountStart), this)),
      about_action_(new QAction(Text(texts::kAboutEntry), this)),
      write_back_button_(new QPushButton(Text(texts::kWriteBack), this)),
      open_block_label_(new QLabel(this)),
      find_bar_(new FindBar(this)) {
  setWindowTitle(Text(texts::kAppName));
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  // A folder dropped from a file manager fills the folder field.
  setAcceptDrops(true);
  folder_box_->setEditable(true);
  // The list shows the model's recent folders; without this, Enter in the field would add whatever
  // was typed to it.
  folder_box_->setInsertPolicy(QComboBox::NoInsert);
  folder_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  folder_field_ = folder_box_->lineEdit();
  // The line edit would take a drop as plain text. Refusing it lets the drop reach the dialog's
  // own dropEvent(), which asks the model.
  folder_field_->setAcceptDrops(false);
  // The editors keep their own undo of the conversions' replacements.
  model_.SetUndoDepth(0);
  ShowFolder();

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
  module_system_field_ = new ModuleSystemField(&model_, [this](const auto& command) { Run(command); }, picker_, this);
  layout->addWidget(module_system_field_);
  // Every text field reads and writes module bytes in the window's code page.
  for (CodeEdit* edit : {module_code_page_->Edit(), text_code_page_->Edit(), listing_page_->Edit(),
                         decode_page_->TemplateField()}) {
    edit->SetCodePage(model_.code_page().name());
  }

  text_code_page_->layout()->addWidget(copy_file_form_button_);
  text_code_page_->layout()->setAlignment(copy_file_form_button_, Qt::AlignRight);
  // The order of these three calls sets the tab indexes. OnTabChanged() casts an index to Tab and
  // Apply() casts a Tab back to an index, so a tab that is moved or added here needs the same
  // change in the enum and the index constants.
  tabs_->addTab(module_code_page_, Text(texts::kModuleCodeTab));
  tabs_->addTab(text_code_page_, Text(texts::kTextCodeTab));
  tabs_->addTab(decode_page_, Text(texts::kDecodeTab));
  tabs_->setCurrentIndex(kModuleCodeTab);
  layout->addWidget(tabs_, 1);
  layout->addWidget(find_bar_);

  // The Window flag gives the listing a frame of its own although it belongs to the dialog. It
  // stays hidden until a kShowListing effect fills it and brings it to the front.
  listing_page_->setWindowFlag(Qt::Window, true);
  listing_page_->setWindowTitle(Text(texts::kAppName));
  listing_page_->resize(720, 520);
  listing_page_->hide();

  auto* bottom_row = new QHBoxLayout;
  bottom_row->addWidget(line_count_label_, 1);
  bottom_row->addWidget(open_block_label_);
  bottom_row->addWidget(write_back_button_);
  // Stays off until a kOpenBlockChanged effect lets ShowOpenBlock() take the state from the model.
  write_back_button_->setEnabled(false);
  line_count_label_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  bottom_row->addWidget(buttons);
  layout->addLayout(bottom_row);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
  // one of them while the focus is elsewhere.
  for (QPushButton* button : {browse_button_, load_button_, copy_file_form_button_, write_back_button_}) button->setAutoDefault(false);
  connect(decode_page_, &CModuleSettingDlg::BlockChosen, this, &CZorGenerateScriptDlg::OpenBlock);
  connect(write_back_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::WriteBack);

  connect(buttons, &QDialogButtonBox::accepted, this, &CZorGenerateScriptDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CZorGenerateScriptDlg::reject);
  for (Page page : {Page::kModuleCode, Page::kTextCode}) {
    // An edit only tells the model which page changed and refreshes the label. The text itself is
    // not copied on each keystroke; SyncToModel() fetches it when the next command runs.
    connect(PageEdit(page), &CodeEdit::UserEdited, this, [this, page] {
      model_.PageEdited(page);
      ShowLabel();
    });
  }
  connect(browse_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::Browse);
  connect(load_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::LoadModule);
  connect(copy_file_form_button_, &QPushButton::clicked, this, &CZorGenerateScriptDlg::CopyFileForm);
  // Connected after the tabs are added and the first one is selected. QTabWidget emits
  // currentChanged when it gets its first tab, which would otherwise run a command on a half-built
  // dialog.
  connect(tabs_, &QTabWidget::currentChanged, this, &CZorGenerateScriptDlg::OnTabChanged);

  // The editor's keys, on both code pages (shortcuts, not actions: the
  // window's actions make its context menu).
  auto add_key = [this](QKeySequence key, auto slot) {
    connect(new QShortcut(key, this), &QShortcut::activated, this, slot);
  };
  add_key(QKeySequence::Find, [this] { find_bar_->Open(FindBar::Mode::kFind); });
  // Go to line is offered on the two code pages only; on the decode tab the key does nothing.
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
  // A QLabel has no clicked signal, so eventFilter() watches for mouse releases on it.
  line_count_label_->installEventFilter(this);

  resize(900, 640);
  // What the model found at its start (a module-system folder that cannot
  // be read).
  ApplyEffects();
}

CZorGenerateScriptDlg::~CZorGenerateScriptDlg() {
  // Fields that lose the focus while they go would run commands on a model
  // that is gone.
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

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

// OK does not close the window by itself. The model is asked, and the window closes only when a
// kClose effect comes back; close_accepts_ remembers until then which result the dialog should end
// with.
void CZorGenerateScriptDlg::accept() {
  close_accepts_ = true;
  Run([](WindowModel& model) { model.RequestClose(); });
}

// QDialog also comes here for Esc and for the window's close button, so these pass through the
// model as Cancel does. If no kClose effect follows, the dialog stays visible and QDialog ignores
// the close event.
void CZorGenerateScriptDlg::reject() {
  close_accepts_ = false;
  Run([](WindowModel& model) { model.RequestClose(); });
}

// A QDragEnterEvent is a QDragMoveEvent, so entering and moving share one test and cannot
// disagree.
void CZorGenerateScriptDlg::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CZorGenerateScriptDlg::dragMoveEvent(QDragMoveEvent* event) {
  if (WindowModel::AcceptsDrop(DraggedPaths(event->mimeData()))) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void CZorGenerateScriptDlg::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = DraggedPaths(event->mimeData());
  bool dropped = false;
  // Run() calls the command before it returns, so the captured references are still valid and
  // dropped is set when it is read below.
  Run([&](WindowModel& model) { dropped = model.Drop(paths); });
  if (dropped) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

// The default case covers the decode tab, whose searchable text is the template field. Callers use
// the result without a null check, so each path has to return an editor.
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
    // A search leaves the bar open for the next Enter, while a successful jump to a line hides it
    // and returns the focus to the editor.
    find_bar_->ShowStatus(edit->FindText(text, backward) ? QString() : Text(texts::kNotFound));
    return;
  }
  // toInt() gives 0 for an empty field, and GoToLine() gets that 0 like any other number. When it
  // returns false, the bar stays open with the message so that the number can be corrected.
  if (!edit->GoToLine(text.toInt())) {
    find_bar_->ShowStatus(Text(texts::kNoSuchLine));
    return;
  }
  find_bar_->hide();
  edit->setFocus();
}

// Repeats the last submitted search, not text typed since then without Enter. With no earlier
// search it opens the bar instead. The result is written to the status only while the bar is
// visible, because a repeat works with the bar hidden too.
void CZorGenerateScriptDlg::FindAgain(bool backward) {
  const QString text = find_bar_->SearchText();
  if (text.isEmpty()) {
    find_bar_->Open(FindBar::Mode::kFind);
    return;
  }
  bool found = CurrentEdit()->FindText(text, backward);
  if (find_bar_->isVisible()) find_bar_->ShowStatus(found ? QString() : Text(texts::kNotFound));
}

CodeEdit* CZorGenerateScriptDlg::PageEdit(Page page) const {
  return page == Page::kModuleCode ? module_code_page_->Edit() : text_code_page_->Edit();
}

void CZorGenerateScriptDlg::ShowTab(int tab) {
  if (tabs_->currentIndex() == tab) return;
  // Apply() uses this to follow the model. Unblocked, the change would call OnTabChanged() and
  // start a second Run() in the middle of applying effects.
  QSignalBlocker blocker(tabs_);
  tabs_->setCurrentIndex(tab);
}

// The order matters. The command must see what the user typed, so the sync comes first; applying
// effects before it could overwrite text the model has not yet received. A command reaches the
// widgets only through the effects it queues.
void CZorGenerateScriptDlg::Run(const std::function<void(WindowModel&)>& command) {
  SyncToModel();
  command(model_);
  ApplyEffects();
}

void CZorGenerateScriptDlg::SyncToModel() {
  for (Page page : {Page::kModuleCode, Page::kTextCode}) {
    // Page text is fetched and handed over only when TakeChanged() reports a change, so an
    // untouched page costs nothing and is not presented to the model as new. The short folder
    // fields below are copied on each run.
    if (PageEdit(page)->TakeChanged()) model_.SetPageText(page, PageEdit(page)->ModuleText());
  }
  if (decode_page_->TemplateField()->TakeChanged()) model_.SetTemplate(decode_page_->TemplateField()->ModuleText());
  model_.SetFolder(folder_field_->text().toStdString());
  if (module_system_field_) model_.SetModuleSystemFolder(module_system_field_->Field()->text().toStdString());
}

// Takes the queued effects in rounds until a round is empty. Each round is held in a local vector,
// so an answer given inside Apply() can queue further effects without disturbing the loop over the
// current ones; they are applied in the next round. The label is refreshed last, from the final
// state.
void CZorGenerateScriptDlg::ApplyEffects() {
  // An answered question can bring more.
  for (std::vector<Effect> effects = model_.TakeEffects(); !effects.empty(); effects = model_.TakeEffects()) {
    for (const Effect& effect : effects) Apply(effect);
  }
  ShowLabel();
}

void CZorGenerateScriptDlg::Apply(const Effect& effect) {
  switch (effect.kind) {
    case Effect::Kind::kPageReplaced: {
      CodeEdit* edit = PageEdit(effect.page);
      // Undoable replacements take a separate call because the model's own undo depth is set to 0:
      // the step back has to be kept by the editor.
      if (effect.undoable) {
        edit->ReplaceModuleText(model_.page_text(effect.page));
      } else {
        edit->SetModuleText(model_.page_text(effect.page));
      }
      // Left set, the change flag would make the next SyncToModel() send this same text back as if
      // the user had edited it.
      edit->TakeChanged();  // the model has it
      break;
    }
    case Effect::Kind::kShowTab:
      ShowTab(static_cast<int>(effect.tab));
      break;
    case Effect::Kind::kSelectLine:
      PageEdit(effect.page)->GoToLine(effect.line);
      PageEdit(effect.page)->setFocus();
      break;
    case Effect::Kind::kFocusPage:
      PageEdit(effect.page)->setFocus();
      break;
    case Effect::Kind::kPrompt: {
      const Prompt& prompt = effect.prompt;
      if (prompt.IsQuestion()) {
        model_.Answer(sink_->Offer(this, Text(prompt.title), Text(prompt.text), Text(prompt.action),
                                   Text(prompt.decline)));
      } else {
        sink_->ShowMessage(this, Text(prompt.title), Text(prompt.text), Text(prompt.details));
      }
      break;
    }
    case Effect::Kind::kInsertIntoTemplate:
      // Inserts at the cursor, replacing a selection if there is one, and leaves the rest of the
      // template as it is.
      decode_page_->TemplateField()->insertPlainText(Text(effect.text));
      decode_page_->TemplateField()->setFocus();
      break;
    case Effect::Kind::kShowListing:
      listing_page_->Edit()->SetModuleText(effect.text);
      listing_page_->show();
      listing_page_->raise();
      listing_page_->activateWindow();
      break;
    case Effect::Kind::kCopyToClipboard:
      // Latin-1 maps each byte to the character with the same value, so no code page is involved,
      // and the explicit size keeps the text whole even if it contains a zero byte.
      QGuiApplication::clipboard()->setText(
          QString::fromLatin1(effect.text.data(), static_cast<qsizetype>(effect.text.size())));
      break;
    case Effect::Kind::kOpenFolder:
      sink_->OpenFolder(Text(effect.text));
      break;
    case Effect::Kind::kSettingsChanged:
      SaveSettings();
      break;
    case Effect::Kind::kFolderChanged:
      ShowFolder();
      break;
    case Effect::Kind::kModuleSystemChanged:
      module_system_field_->ShowState();
      break;
    case Effect::Kind::kDecodeChanged:
      decode_page_->ShowState();
      break;
    case Effect::Kind::kOpenBlockChanged:
      ShowOpenBlock();
      break;
    case Effect::Kind::kClose:
      // The base class versions are named outright. The dialog's own accept() and reject() would
      // ask the model to close once more instead of ending the dialog.
      if (close_accepts_) {
        QDialog::accept();
      } else {
        QDialog::reject();
      }
      break;
  }
}

void CZorGenerateScriptDlg::ShowLabel() {
  line_count_label_->setText(Text(model_.label()));
  // Runs after each command and each edit, so the hand cursor and the hint appear only while the
  // model has an error to jump to.
  const bool jump = model_.CanJumpToError();
  line_count_label_->setCursor(jump ? Qt::PointingHandCursor : Qt::ArrowCursor);
  line_count_label_->setToolTip(jump ? Text(texts::kJumpHint) : QString());
}

void CZorGenerateScriptDlg::ShowFolder() {
  // The field's text is set last because filling the box changes it: clear() empties the field,
  // and the first item added to an empty box becomes the current one.
  folder_box_->clear();
  for (const std::string& folder : model_.recent_folders()) folder_box_->addItem(Text(folder));
  folder_field_->setText(Text(model_.folder()));
}

void CZorGenerateScriptDlg::ShowOpenBlock() {
  open_block_label_->setText(Text(model_.open_block_label()));
  write_back_button_->setEnabled(model_.write_back_enabled());
}

// The counterpart of StoredSettings(): it must write the same two keys that are read there, or a
// choice would be lost at the next start.
void CZorGenerateScriptDlg::SaveSettings() {
  const WindowSettings& settings = model_.settings();
  QStringList history;
  for (const std::string& folder : settings.recent_folders) history << Text(folder);
  SetFolderHistory(history);
  QSettings().setValue(kModuleSystemKey, Text(settings.module_system_folder));
}

void CZorGenerateScriptDlg::JumpToError() {
  Run([](WindowModel& model) { model.JumpToError(); });
}

bool CZorGenerateScriptDlg::eventFilter(QObject* watched, QEvent* event) {
  // The release of any mouse button counts. The event still goes on to the base class, so the
  // label handles it as usual.
  if (watched == line_count_label_ && event->type() == QEvent::MouseButtonRelease) JumpToError();
  return QDialog::eventFilter(watched, event);
}

ConversionContext CZorGenerateScriptDlg::CommandContext() const { return model_.CommandContext(); }

void CZorGenerateScriptDlg::CopyFileForm() {
  Run([](WindowModel& model) { model.CopyFileForm(); });
}

void CZorGenerateScriptDlg::OnTabChanged(int tab) {
  Run([tab](WindowModel& model) { model.SelectTab(static_cast<zce::Tab>(tab)); });
}

void CZorGenerateScriptDlg::OpenBlock(const QString& address) {
  const std::string chosen = address.toStdString();
  Run([&](WindowModel& model) { model.OpenBlock(chosen); });
}

void CZorGenerateScriptDlg::WriteBack() {
  Run([](WindowModel& model) { model.WriteBack(); });
}

void CZorGenerateScriptDlg::Browse() {
  std::optional<QString> folder = picker_->PickFolder(this, folder_field_->text());
  // The picker runs before Run(), so a cancelled choice reaches neither the model nor the fields.
  if (!folder) return;
  const std::string chosen = folder->toStdString();
  Run([&](WindowModel& model) { model.FolderChosen(chosen); });
}

void CZorGenerateScriptDlg::LoadModule() {
  Run([](WindowModel& model) { model.LoadModule(); });
}

void CZorGenerateScriptDlg::ShowAbout() {
  Run([](WindowModel& model) { model.ShowAbout(); });
}

// An empty request takes the default code page, which goes through the same checks as a named one.
// A problem reported by CodePageProblem() is preferred as the message; a name that merely is not
// known, such as FOO, gives "unknown code page FOO". The error pointer may be null, and it is
// written only on failure.
std::optional<CodePage> SelectCodePage(const QString& requested, QString* error) {
  std::string name = requested.isEmpty() ? DefaultCodePage() : requested.toStdString();
  if (std::string problem = CodePageProblem(name); !problem.empty() || !IsKnownCodePage(name)) {
    if (error) *error = QString::fromStdString(problem.empty() ? "unknown code page " + name : problem);
    return std::nullopt;
  }
  return CodePage::Named(name);
}

// QSettings() builds its storage location from these names. Changing either one makes the program
// start with an empty folder history and no module-system folder.
void NameApplication(QCoreApplication& app) {
  app.setOrganizationName(Text(texts::kSettingsName));
  app.setApplicationName(Text(texts::kAppName));
  app.setApplicationVersion(QStringLiteral(ZCE_VERSION));
}

// QApplication keeps referring to argc and argv, so both must live as long as the application
// object. It also removes the options it recognizes from them, which Run() relies on.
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
  // exec() runs its own event loop until the dialog ends. Its result is not used, so OK and Cancel
  // both give exit status 0, while an unknown argument gives 2.
  window.exec();
  return 0;
}

}  // namespace zce
