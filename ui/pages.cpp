/*
 * Builds the tab pages and keeps the decode page in step with the window model. User actions there
 * mostly travel as commands through run_, while ShowState and ShowBlocks rebuild the widgets from
 * what the model holds. Picking a file goes straight to the model, and activating a block only
 * emits a signal for the owner to handle. The constructor fills and connects the widgets before
 * its final ShowState, so later refreshes must not let list changes look like user choices.
 */
#include "ui/pages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <initializer_list>
#include <memory>
#include <string>

#include "window/texts.h"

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
  // The null cancel text leaves the dialog without a cancel button. Zero minimum duration drops
  // the usual delay before showing, and with auto close and auto reset off, reaching the total
  // neither hides nor rewinds it; the owner destroys it instead.
  BusyProgress(int total, QWidget* parent) : QProgressDialog(QString(), QString(), 0, total, parent) {
    setWindowTitle(Text(texts::kAppName));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(360);
  }

  // QDialog turns Escape into reject, which would hide the window, so the empty body keeps it up.
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) return;
    QProgressDialog::keyPressEvent(event);
  }
};

}  // namespace

CRichEditDlg::CRichEditDlg(QWidget* parent)
    : QWidget(parent), edit_(new CodeEdit(this, CodeEdit::Kind::kModuleCode)) {
  PageLayout(this)->addWidget(edit_);
}

CMSEditDialog::CMSEditDialog(QWidget* parent, CodeEdit::Kind kind, WindowModel* model)
    : QWidget(parent), edit_(new CodeEdit(this, kind)), model_(model) {
  PageLayout(this)->addWidget(edit_);
  // Without a model the page tracks typing in its own flag. With one, edited_ stays unused and the
  // model's flag is the only one read or set.
  if (!model_) connect(edit_, &CodeEdit::UserEdited, this, [this] { edited_ = true; });
}

void CMSEditDialog::SetEdited(bool edited) {
  if (model_) {
    model_->SetTextCodeEdited(edited);
  } else {
    edited_ = edited;
  }
}

CModuleSettingDlg::CModuleSettingDlg(WindowModel* model, CommandRunner run, QWidget* parent)
    : QWidget(parent),
      model_(model),
      run_(std::move(run)),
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
  connect(file_list_, &QComboBox::currentIndexChanged, this,
          [this] { model_->SelectFile(file_list_->currentText().toStdString()); });

  auto* records = new QGridLayout;
  records->addWidget(new QLabel(Text(texts::kRecordsLabel), this), 0, 0);
  records->addWidget(block_file_list_, 0, 1);
  records->addWidget(block_list_, 1, 0, 1, 3);
  records->setColumnStretch(2, 1);
  layout->addLayout(records, 1);
  // Filled before the signal is connected: the first item added to an empty combo box becomes
  // current, which would otherwise send a SelectBlockFile command during construction. Index -1
  // then leaves no file picked.
  for (const std::string& file : model_->block_files()) block_file_list_->addItem(QString::fromStdString(file));
  block_file_list_->setCurrentIndex(-1);
  block_list_->setToolTip(Text(texts::kRecordsHint));
  connect(block_file_list_, &QComboBox::currentIndexChanged, this, [this] {
    const std::string name = block_file_list_->currentText().toStdString();
    run_([&](WindowModel& model) { model.SelectBlockFile(name); });
  });
  connect(block_list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The address comes from the item's data, not its text, so the row's wording can change
    // freely. Disabled rows emit nothing.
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
  for (const std::string& name : model_->variable_names()) variable_list_->addItem(QString::fromStdString(name));
  connect(variable_list_, &QListWidget::itemActivated, this, &CModuleSettingDlg::InsertVariable);

  for (QPushButton* button : {output_button_, decompile_button_, listing_button_}) button->setAutoDefault(false);
  connect(output_button_, &QPushButton::clicked, this, &CModuleSettingDlg::OutputAsSource);
  connect(decompile_button_, &QPushButton::clicked, this, &CModuleSettingDlg::DecompileAll);
  connect(listing_button_, &QPushButton::clicked, this, &CModuleSettingDlg::OutputListing);
  ShowState();
}

void CModuleSettingDlg::ShowState() {
  const bool enabled = model_->decode_enabled();
  disabled_reason_->setText(QString::fromStdString(model_->disabled_reason()));
  disabled_reason_->setVisible(!enabled);
  QStringList files;
  for (const std::string& name : model_->file_list()) files << QString::fromStdString(name);
  const QString selected = QString::fromStdString(model_->selected_file());
  QStringList shown;
  for (int i = 0; i < file_list_->count(); ++i) shown << file_list_->itemText(i);
  // Rebuilt only when the names or the selection differ, so an unchanged refresh leaves the combo
  // box alone.
  if (shown != files || file_list_->currentText() != selected) {
    // Clearing and refilling would emit currentIndexChanged and overwrite the model's choice: with
    // files a and b and b selected, addItems makes a current and SelectFile would receive a. A
    // selected name missing from the list gives index -1, so nothing is shown as picked.
    QSignalBlocker blocker(file_list_);
    file_list_->clear();
    file_list_->addItems(files);
    file_list_->setCurrentIndex(file_list_->findText(selected));
  }
  // The template field and variable list are left out, so this refresh never changes whether they
  // are enabled.
  const std::initializer_list<QWidget*> commands{file_list_,       output_button_,  decompile_button_,
                                                 listing_button_, block_file_list_, block_list_};
  for (QWidget* command : commands) command->setEnabled(enabled);
  ShowBlocks();
}

// Keeps the current block across a rebuild by its address, since row numbers may shift. The
// address is read before clear, which deletes the items. If a block moves from row 2 to row 5 it
// is still selected; if its address is gone, or the row had none, nothing is reselected.
void CModuleSettingDlg::ShowBlocks() {
  const QString current = block_list_->currentItem() ? block_list_->currentItem()->data(Qt::UserRole).toString()
                                                     : QString();
  block_list_->clear();
  for (const BlockRow& row : model_->block_rows()) {
    auto* item = new QListWidgetItem(QString::fromStdString(row.text), block_list_);
    const QString address = QString::fromStdString(row.address);
    if (!address.isEmpty()) item->setData(Qt::UserRole, address);
    if (!row.enabled) item->setFlags(Qt::NoItemFlags);
    if (!address.isEmpty() && address == current) block_list_->setCurrentItem(item);
  }
}

void CModuleSettingDlg::RefreshBlocks() {
  run_([](WindowModel& model) { model.RefreshBlocks(); });
  ShowBlocks();
}

void CModuleSettingDlg::InsertVariable(QListWidgetItem* item) {
  if (!item) return;
  // The row serves as the index into the model's variable names, so the third item sends 2. This
  // holds because the constructor adds the names in the model's order; sorting the list would
  // insert the wrong variable.
  const size_t index = static_cast<size_t>(variable_list_->row(item));
  run_([&](WindowModel& model) { model.InsertVariable(index); });
}

void CModuleSettingDlg::OutputAsSource() {
  run_([](WindowModel& model) { model.OutputAsSource(); });
}

void CModuleSettingDlg::DecompileAll() {
  // A progress window while the files are written (after the question, if
  // one is asked), gone before the message.
  std::unique_ptr<BusyProgress> progress;
  // The callback captures the local progress pointer by reference, so it must be removed from the
  // model before this method returns. The window is created on the first report, which is when the
  // total is known.
  model_->SetDecompileProgress([&](std::string_view name, size_t done, size_t total) {
    if (!progress) {
      progress = std::make_unique<BusyProgress>(static_cast<int>(total), window());
      progress->setValue(0);
    }
    // A string_view need not end in a null character, so its length is passed along.
    progress->setLabelText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    progress->setValue(static_cast<int>(done));
    emit DecompileProgress(static_cast<int>(done), static_cast<int>(total));
    // The work runs on this thread, so pending events are handled here to let the window repaint;
    // its application modality keeps user input from the other windows.
    QCoreApplication::processEvents();
    // With a total of 3, the report with done at 3 destroys the window while the command is still
    // running, ahead of whatever it shows afterwards. A further report would open a new one.
    if (done == total) progress.reset();
  });
  run_([](WindowModel& model) { model.DecompileAll(); });
  model_->SetDecompileProgress({});
}

void CModuleSettingDlg::OutputListing() {
  run_([](WindowModel& model) { model.OutputListing(); });
}

}  // namespace zce
