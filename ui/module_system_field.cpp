#include "ui/module_system_field.h"

#include <QFile>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "codec/module_system.h"
#include "ui/folder_picker.h"
#include "ui/message_sink.h"
#include "window/texts.h"

namespace zce {
namespace {

constexpr const char* kFolderKey = "ModuleSystem/Folder";

}  // namespace

ModuleSystemField::ModuleSystemField(MessageSink* sink, FolderPicker* picker, QWidget* parent)
    : QWidget(parent),
      sink_(sink),
      picker_(picker),
      field_(new QLineEdit(this)),
      browse_button_(new QPushButton(QString::fromUtf8(texts::kBrowse), this)) {
  field_->setAcceptDrops(false);
  field_->installEventFilter(this);
  browse_button_->setAutoDefault(false);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(QString::fromUtf8(texts::kModuleSystemLabel), this));
  row->addWidget(field_, 1);
  row->addWidget(browse_button_);
  connect(field_, &QLineEdit::editingFinished, this, &ModuleSystemField::OnEditingFinished);
  connect(browse_button_, &QPushButton::clicked, this, &ModuleSystemField::Browse);
  field_->setText(QSettings().value(kFolderKey).toString());
  if (!field_->text().isEmpty()) Apply();
}

ModuleSystemField::~ModuleSystemField() = default;

bool ModuleSystemField::Apply() {
  const QString folder = field_->text().trimmed();
  QSettings().setValue(kFolderKey, folder);
  names_.reset();
  applied_ = folder;
  if (folder.isEmpty()) return true;
  auto loaded = LoadModuleSystemNames(std::filesystem::path(QFile::encodeName(folder).toStdString()));
  if (auto* failure = std::get_if<ModuleSystemFailure>(&loaded)) {
    sink_->ShowMessage(window(), QString::fromUtf8(texts::kAppName),
                       QString::fromUtf8(texts::kModuleSystemReadFailed) + QFile::decodeName(failure->Describe().c_str()));
    return false;
  }
  names_ = std::move(std::get<std::unique_ptr<ModuleSystemNames>>(loaded));
  return true;
}

bool ModuleSystemField::eventFilter(QObject* watched, QEvent* event) {
  // Enter reads the folder; it must not reach the dialog, which would close.
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OnEditingFinished();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ModuleSystemField::OnEditingFinished() {
  // Also sent when the field loses focus; read the folder only when it changed.
  if (field_->text().trimmed() != applied_) Apply();
}

void ModuleSystemField::Browse() {
  std::optional<QString> folder = picker_->PickFolder(window(), field_->text());
  if (!folder) return;
  field_->setText(*folder);
  Apply();
}

}  // namespace zce
