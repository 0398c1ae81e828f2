#include "ui/pages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "codec/module_system.h"
#include "files/block_edit.h"
#include "files/blocks.h"
#include "files/driver.h"
#include "files/entities/item_listing.h"
#include "files/entities/items.h"
#include "model/database.h"
#include "model/context.h"
#include "model/written_files.h"
#include "ui/message_sink.h"
#include "ui/texts.h"

namespace zce {
namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QVBoxLayout* PageLayout(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(3, 3, 3, 3);
  return layout;
}

// A progress window the user cannot close while the work runs: the work
// relies on nothing else happening in the window meanwhile.
class BusyProgress : public QProgressDialog {
 public:
  BusyProgress(int total, QWidget* parent) : QProgressDialog(QString(), QString(), 0, total, parent) {
    setWindowTitle(Text(texts::kAppName));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(360);
  }

  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) return;
    QProgressDialog::keyPressEvent(event);
  }
};

QString JoinLines(const std::vector<std::string>& lines) {
  QStringList joined;
  for (const std::string& line : lines) joined << QString::fromStdString(line);
  return joined.join(QLatin1Char('\n'));
}

}  // namespace

CRichEditDlg::CRichEditDlg(QWidget* parent)
    : QWidget(parent), edit_(new CodeEdit(this, CodeEdit::Kind::kModuleCode)) {
  PageLayout(this)->addWidget(edit_);
}

CMSEditDialog::CMSEditDialog(QWidget* parent, CodeEdit::Kind kind)
    : QWidget(parent), edit_(new CodeEdit(this, kind)) {
  PageLayout(this)->addWidget(edit_);
  connect(edit_, &CodeEdit::UserEdited, this, [this] { edited_ = true; });
}

CModuleSettingDlg::CModuleSettingDlg(MessageSink* sink, QWidget* parent)
    : QWidget(parent),
      sink_(sink),
      file_list_(new QComboBox(this)),
      output_button_(new QPushButton(Text(texts::kOutputAsSource), this)),
      decompile_button_(new QPushButton(Text(texts::kDecompileAll), this)),
      template_field_(new CodeEdit(this)),
      variable_list_(new QListWidget(this)),
      variables_label_(new QLabel(Text(texts::kVariablesLabel), this)),
      listing_button_(new QPushButton(Text(texts::kOutputListing), this)),
      disabled_reason_(new QLabel(this)),
      block_file_list_(new QComboBox(this)),
      block_list_(new QListWidget(this)) {
  QVBoxLayout* layout = PageLayout(this);
  disabled_reason_->setWordWrap(true);
  disabled_reason_->setTextFormat(Qt::PlainText);
  disabled_reason_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(disabled_reason_);

  auto* commands = new QHBoxLayout;
  file_list_->setMinimumContentsLength(24);
  commands->addWidget(file_list_, 1);
  commands->addWidget(output_button_);
  commands->addWidget(decompile_button_);
  layout->addLayout(commands);

  auto* records = new QGridLayout;
  records->addWidget(new QLabel(Text(texts::kRecordsLabel), this), 0, 0);
  records->addWidget(block_file_list_, 0, 1);
  records->addWidget(block_list_, 1, 0, 1, 3);
  records->setColumnStretch(2, 1);
  layout->addLayout(records, 1);
  for (std::string_view file : BlockFiles()) block_file_list_->addItem(QString::fromUtf8(file.data(), file.size()));
  block_file_list_->setCurrentIndex(-1);
  block_list_->setToolTip(Text(texts::kRecordsHint));
  connect(block_file_list_, &QComboBox::currentIndexChanged, this, &CModuleSettingDlg::RefreshBlocks);
  connect(block_list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (item && (item->flags() & Qt::ItemIsEnabled)) emit BlockChosen(item->data(Qt::UserRole).toString());
  });

  auto* listing = new QGridLayout;
  listing->addWidget(template_field_, 0, 0, 3, 1);
  listing->addWidget(variables_label_, 0, 1);
  listing->addWidget(variable_list_, 1, 1);
  listing->addWidget(listing_button_, 2, 1);
  listing->setColumnStretch(0, 1);
  listing->setRowStretch(1, 1);
  layout->addLayout(listing, 1);
  variable_list_->setMinimumWidth(240);

  std::vector<QString> names;
  for (const char* name : ItemListingVariableNames()) names.push_back(Text(name));
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (const QString& name : names) variable_list_->addItem(name);
  connect(variable_list_, &QListWidget::itemActivated, this, &CModuleSettingDlg::InsertVariable);

  for (QPushButton* button : {output_button_, decompile_button_, listing_button_}) button->setAutoDefault(false);
  connect(output_button_, &QPushButton::clicked, this, &CModuleSettingDlg::OutputAsSource);
  connect(decompile_button_, &QPushButton::clicked, this, &CModuleSettingDlg::DecompileAll);
  connect(listing_button_, &QPushButton::clicked, this, &CModuleSettingDlg::OutputListing);
  SetDatabase(nullptr);
}

void CModuleSettingDlg::SetDatabase(CModuleDatabase* database, const QString& why_disabled) {
  database_ = database;
  disabled_reason_->setText(why_disabled.isEmpty() ? Text(texts::kLoadFirst) : why_disabled);
  disabled_reason_->setVisible(database == nullptr);
  if (database) {
    file_list_->clear();
    for (const std::string& name : SortedFileList()) file_list_->addItem(QString::fromStdString(name));
    file_list_->setCurrentIndex(-1);
  }
  const std::initializer_list<QWidget*> commands{file_list_,       output_button_,  decompile_button_,
                                                 listing_button_, block_file_list_, block_list_};
  for (QWidget* command : commands) command->setEnabled(database != nullptr);
  RefreshBlocks();
}

void CModuleSettingDlg::RefreshBlocks() {
  const QString current = block_list_->currentItem() ? block_list_->currentItem()->data(Qt::UserRole).toString()
                                                     : QString();
  block_list_->clear();
  const QString name = block_file_list_->currentText();
  if (!database_ || name.isEmpty()) return;
  LoadFailure failure;
  std::optional<BlockFile> file = ReadBlockFile(CommandContext(), database_->folder, name.toStdString(), failure);
  if (!file) {
    auto* item = new QListWidgetItem(
        QString::fromStdString(failure.FileFailed() ? failure.Describe() : name.toStdString() + ": cannot be read"),
        block_list_);
    item->setFlags(Qt::NoItemFlags);
    return;
  }
  for (const AddressedBlock& block : file->blocks) {
    auto* item = new QListWidgetItem(QString::fromStdString(BlockListingLine(block)), block_list_);
    const QString address = QString::fromStdString(block.address);
    item->setData(Qt::UserRole, address);
    if (!block.block.readable) item->setFlags(Qt::NoItemFlags);
    if (address == current) block_list_->setCurrentItem(item);
  }
}

void CModuleSettingDlg::InsertVariable(QListWidgetItem* item) {
  if (!item) return;
  template_field_->insertPlainText(item->text());
  template_field_->setFocus();
}

ConversionContext CModuleSettingDlg::CommandContext() const {
  return context_source_ ? context_source_() : ConversionContext{};
}

void CModuleSettingDlg::OutputAsSource() {
  if (busy_ || !database_) return;
  QString name = file_list_->currentText();
  if (name.isEmpty()) return;
  ConversionContext context = CommandContext();
  context.quick_string_text_mode = true;
  WrittenFiles record(database_->folder);
  context.written_files = &record;
  const WriteResult written = Generate(*database_, context, database_->folder, name.toStdString());
  const bool ok = written.written;
  context.written_files = nullptr;
  // Why the file failed, then its damaged records, as the command line says them.
  std::vector<std::string> lines = written.report.Lines();
  if (written.report.FileFailed()) lines.erase(lines.begin());
  if (!ok) lines.insert(lines.begin(), written.failure);
  for (std::string& kept : record.Notes()) lines.push_back(std::move(kept));
  for (const std::string& note : written.build_notes) lines.push_back(note);
  if (std::string failure = record.Save(context); !failure.empty()) lines.push_back(failure);
  QString message = Text(ok ? texts::kOutputDone : texts::kOutputFailed);
  if (const ModuleFile* file = ok ? FindModuleFile(name.toStdString()) : nullptr) {
    // Where it went: the module folder, under the file's own name. A file
    // system path: file-name encoding, not the module's.
    const std::filesystem::path written = database_->folder / file->python_file;
    message += QStringLiteral("\r\n") + QFile::decodeName(QByteArray::fromStdString(written.string()));
  }
  sink_->ShowMessage(window(), Text(texts::kAppName), message, JoinLines(lines));
}

void CModuleSettingDlg::DecompileAll() {
  if (busy_ || !database_) return;
  const int total = static_cast<int>(SortedFileList().size());
  BusyProgress progress(total, window());
  progress.setValue(0);
  ConversionContext context = CommandContext();
  // Into the user's module-system folder, when there is one and they say so.
  std::filesystem::path output;
  if (context.module_system && !context.module_system->folder.empty()) {
    const std::filesystem::path& tree = context.module_system->folder;
    const QString question = Text(texts::kWriteIntoModuleSystem)
                                 .arg(QFile::decodeName(QByteArray::fromStdString(tree.string())))
                                 .arg(OutputsPresentIn(tree));
    if (sink_->Offer(window(), Text(texts::kAppName), question, Text(texts::kIntoModuleSystem),
                     Text(texts::kIntoSourceRes)))
      output = tree;
  }
  busy_ = true;
  DecompileResult result =
      zce::DecompileAll(*database_, context, output, [&](std::string_view name, bool, size_t done, size_t count) {
        progress.setLabelText(QString::fromStdString(std::string(name)));
        progress.setValue(static_cast<int>(done));
        emit DecompileProgress(static_cast<int>(done), static_cast<int>(count));
        QCoreApplication::processEvents();
      });
  progress.hide();
  busy_ = false;
  // The message names a file system path: file-name encoding, not the module's.
  std::string_view head = result.ok ? kDecompileDone : kDecompileFailed;
  const QString folder = QFile::decodeName(QByteArray::fromStdString(result.output_folder.string()));
  QString message = QString::fromLatin1(head.data(), static_cast<qsizetype>(head.size())) + folder;
  // The user's files kept as .bak, and what the module system cannot
  // build, as the command line names them.
  if (!result.kept.empty()) message += QStringLiteral("\r\n") + JoinLines(result.kept);
  if (!result.build_notes.empty()) message += QStringLiteral("\r\n") + JoinLines(result.build_notes);
  if (!result.ok) {
    // Which files failed and why, then the damaged records.
    std::vector<std::string> lines;
    if (!result.folder_failure.empty()) lines.push_back(result.folder_failure);
    lines.push_back(DecompileSummary(result));
    message += QStringLiteral("\r\n") + JoinLines(lines);
    sink_->ShowMessage(window(), Text(texts::kAppName), message, JoinLines(result.problems));
    return;
  }
  if (sink_->Offer(window(), Text(texts::kAppName), message, Text(texts::kOpenFolder), Text(texts::kOk))) {
    sink_->OpenFolder(folder);
  }
}

void CModuleSettingDlg::OutputListing() {
  if (busy_ || !database_ || !database_->items || !listing_window_) return;
  std::optional<std::string> listing = BuildItemListing(database_->items.get(), template_field_->ModuleText());
  if (!listing) return;
  listing_window_->Edit()->SetModuleText(*listing);
  listing_window_->show();
  listing_window_->raise();
  listing_window_->activateWindow();
}

}  // namespace zce
