/*
 * Keeps a list of recently chosen folders in QSettings and builds the folder dialog from it. The
 * picker only reads the list; adding a folder is left to callers of RememberFolder() or
 * SetFolderHistory().
 */
#include "ui/folder_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QSettings>

#include "window/texts.h"
#include "window/window_model.h"

namespace zce {
namespace {

constexpr const char* kHistoryKey = "FolderPicker/History";

}  // namespace

QStringList FolderHistory() { return QSettings().value(kHistoryKey).toStringList(); }

void SetFolderHistory(const QStringList& folders) { QSettings().setValue(kHistoryKey, folders); }

void RememberFolder(const QString& folder) {
  QStringList history = FolderHistory();
  // Removed first so that a folder chosen again moves up instead of appearing twice: A, B, C
  // becomes C, A, B after C. The match is on the exact text, so two spellings of one folder both
  // stay.
  history.removeAll(folder);
  history.prepend(folder);
  while (history.size() > static_cast<qsizetype>(kRecentFolderCount)) history.removeLast();
  SetFolderHistory(history);
}

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& start_folder) {
  auto dialog = std::make_unique<QFileDialog>(parent, QString::fromUtf8(texts::kSelectFolder));
  // The widget-based dialog, because native ones ignore the history.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  QStringList history = FolderHistory();
  dialog->setHistory(history);
  // A start folder that is gone falls back to the last one chosen.
  if (!start_folder.isEmpty() && QDir(start_folder).exists()) {
    dialog->setDirectory(start_folder);
  } else if (!history.isEmpty()) {
    dialog->setDirectory(history.first());
  }
  return dialog;
}

std::optional<QString> FileDialogFolderPicker::PickFolder(QWidget* parent, const QString& start_folder) {
  std::unique_ptr<QFileDialog> dialog = MakeFolderDialog(parent, start_folder);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  // QFileDialog returns paths with forward slashes, on Windows too.
  return QDir::toNativeSeparators(dialog->selectedFiles().first());
}

}  // namespace zce
